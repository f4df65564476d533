<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it_IT">
<context>
    <name>InfoDialog</name>
    <message>
        <source>Info</source>
        <translation>Informazioni</translation>
    </message>
    <message>
        <source>Internet site</source>
        <translation>Sito internet</translation>
    </message>
    <message>
        <source>&lt;!DOCTYPE HTML PUBLIC &quot;-//W3C//DTD HTML 4.0//EN&quot; &quot;http://www.w3.org/TR/REC-html40/strict.dtd&quot;&gt;
&lt;html&gt;&lt;head&gt;&lt;meta name=&quot;qrichtext&quot; content=&quot;1&quot; /&gt;&lt;style type=&quot;text/css&quot;&gt;
p, li { white-space: pre-wrap; }
&lt;/style&gt;&lt;/head&gt;&lt;body&gt;
&lt;p align=&quot;center&quot; style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;Video tutorial &lt;/p&gt;
&lt;p align=&quot;center&quot; style=&quot;-qt-paragraph-type:empty; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px; font-size:6pt;&quot;&gt;&lt;br /&gt;&lt;/p&gt;
&lt;p align=&quot;center&quot; style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;&lt;a href=&quot;tutorial_address&quot;&gt;&lt;span style=&quot; font-size:8pt; text-decoration: underline; color:#0000ff;&quot;&gt;Link to video&lt;/span&gt;&lt;/a&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;!DOCTYPE HTML PUBLIC &quot;-//W3C//DTD HTML 4.0//EN&quot; &quot;http://www.w3.org/TR/REC-html40/strict.dtd&quot;&gt;
&lt;html&gt;&lt;head&gt;&lt;meta name=&quot;qrichtext&quot; content=&quot;1&quot; /&gt;&lt;style type=&quot;text/css&quot;&gt;
p, li { white-space: pre-wrap; }
&lt;/style&gt;&lt;/head&gt;&lt;body&gt;
&lt;p align=&quot;center&quot; style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;Video tutorial &lt;/p&gt;
&lt;p align=&quot;center&quot; style=&quot;-qt-paragraph-type:empty; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px; font-size:6pt;&quot;&gt;&lt;br /&gt;&lt;/p&gt;
&lt;p align=&quot;center&quot; style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;&lt;a href=&quot;tutorial_address&quot;&gt;&lt;span style=&quot; font-size:8pt; text-decoration: underline; color:#0000ff;&quot;&gt;Link al video&lt;/span&gt;&lt;/a&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Customer support</source>
        <translation>Assistenza clienti</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Chiudi</translation>
    </message>
</context>
<context>
    <name>OrvelWizard</name>
    <message>
        <source>Orvel Vek QTR4417/QTK4419 area monitor installer</source>
        <translation>Installazione monitor d'area Orvel Vek QTR4417/QTK4419</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Welcome to the installation wizard for ORVEL VEK area monitors.&lt;/p&gt;&lt;p&gt;&lt;br/&gt;In order to begin, click on the button &amp;quot;Next&amp;quot;.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Benvenuti nella procedura guidata di installazione dei monitor d'area ORVEL VEK.&lt;/p&gt;&lt;p&gt;&lt;br/&gt;Per iniziare, fare clic sul pulsante &amp;quot;Avanti&amp;quot;.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Congratulations!</source>
        <translation>Congratulazioni!</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Informazioni</translation>
    </message>
    <message>
        <source>Confirmation</source>
        <translation>Conferma</translation>
    </message>
    <message>
        <source>Are you sure? Any communication with the area monitor and the configuration procedures will be interrupted and the configuration may be incomplete.</source>
        <translation>Si è sicuri? Ogni comunicazione con il monitor d'area e le procedure di configurazione verranno interrotte e la configurazione potrebbe risultare incompleta.</translation>
    </message>
    <message>
        <source>The probe head has been disconnected.</source>
        <translation>La testa di misura è stata scollegata.</translation>
    </message>
</context>
<context>
    <name>PageConnChoice</name>
    <message>
        <source>WizardPage</source>
        <translation>Pagina della procedura guidata</translation>
    </message>
    <message>
        <source>Choice of the connection mode</source>
        <translation>Scelta della modalità di connessione</translation>
    </message>
</context>
<context>
    <name>PageEnd</name>
    <message>
        <source>WizardPage</source>
        <translation>Pagina della procedura guidata</translation>
    </message>
    <message>
        <source>Congratulations!</source>
        <translation>Congratulazioni!</translation>
    </message>
</context>
<context>
    <name>PageFWUpdate</name>
    <message>
        <source>WizardPage</source>
        <translation>Pagina della procedura guidata</translation>
    </message>
    <message>
        <source>Firmware Update</source>
        <translation>Aggiornamento firmware</translation>
    </message>
</context>
<context>
    <name>PageFtpConf</name>
    <message>
        <source>WizardPage</source>
        <translation>Pagina della procedura guidata</translation>
    </message>
    <message>
        <source>Ftp configuration</source>
        <translation>Configurazione FTP</translation>
    </message>
</context>
<context>
    <name>PageMobileConf</name>
    <message>
        <source>WizardPage</source>
        <translation>Pagina della procedura guidata</translation>
    </message>
    <message>
        <source>Modem connection configuration</source>
        <translation>Configurazione della connessione modem</translation>
    </message>
</context>
<context>
    <name>PageSearchProbe</name>
    <message>
        <source>WizardPage</source>
        <translation>Pagina della procedura guidata</translation>
    </message>
    <message>
        <source>Area monitor selection</source>
        <translation>Selezione del monitor d'area</translation>
    </message>
    <message>
        <source>Please select an area monitor in the list below. It may take some seconds to scan for available area monitors. If the device you&apos;re configuring is not shown, click &quot;Search&quot; to run the discovery process again. Make sure that the area monitor is powered and on.</source>
        <translation>Selezionare un monitor d&apos;area nell&apos;elenco sottostante. La ricerca dei monitor d&apos;area disponibili può richiedere alcuni secondi. Se il dispositivo da configurare non compare, fare clic su &quot;Cerca&quot; per ripetere la ricerca. Assicurarsi che il monitor d&apos;area sia alimentato e acceso.</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Cerca</translation>
    </message>
    <message>
        <source>No area monitor selected</source>
        <translation>Nessun monitor d&apos;area selezionato</translation>
    </message>
    <message>
        <source>Low battery level. Please power the device thru the USB port and retry.</source>
        <translation>Livello della batteria basso. Alimentare il dispositivo tramite la porta USB e riprovare.</translation>
    </message>
    <message>
        <source>Low battery level. Please power the device thru the power supply and retry.</source>
        <translation>Livello della batteria basso. Alimentare il dispositivo tramite l&apos;alimentatore e riprovare.</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nome</translation>
    </message>
    <message>
        <source>FW Version</source>
        <translation>Versione FW</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>Modello</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Porta</translation>
    </message>
    <message>
        <source>Probe</source>
        <translation>Sonda</translation>
    </message>
    <message>
        <source>Selected probe: </source>
        <translation>Monitor d&apos;area selezionato: </translation>
    </message>
    <message>
        <source>No area monitor selected.</source>
        <translation>Nessun monitor d&apos;area selezionato.</translation>
    </message>
    <message>
        <source>Checking firmware version...</source>
        <translation>Verifica della versione del firmware...</translation>
    </message>
    <message>
        <source>Checking battery status...</source>
        <translation>Verifica dello stato della batteria...</translation>
    </message>
    <message>
        <source>Now you can proceed with the configuration.</source>
        <translation>Ora è possibile procedere con la configurazione.</translation>
    </message>
</context>
<context>
    <name>PageSecurityConf</name>
    <message>
        <source>WizardPage</source>
        <translation>Pagina della procedura guidata</translation>
    </message>
    <message>
        <source>Security settings</source>
        <translation>Impostazioni di sicurezza</translation>
    </message>
</context>
<context>
    <name>PageSetDateTime</name>
    <message>
        <source>WizardPage</source>
        <translation>Pagina della procedura guidata</translation>
    </message>
    <message>
        <source>On-board clock configuration</source>
        <translation>Configurazione dell'orologio di bordo</translation>
    </message>
</context>
<context>
    <name>PageWifiConf</name>
    <message>
        <source>WizardPage</source>
        <translation>Pagina della procedura guidata</translation>
    </message>
    <message>
        <source>WiFi connection configuration</source>
        <translation>Configurazione della connessione WiFi</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Allow skipping steps</source>
        <translation>Consenti di saltare i passaggi</translation>
    </message>
</context>
</TS>
