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
    <message>
        <source>This area monitor can connect itself to your FTP server in two ways.
 Please select which type of connection you want to use:</source>
        <translation>Questo monitor d&apos;area può collegarsi al vostro server FTP in due modi.
 Selezionare il tipo di connessione da usare:</translation>
    </message>
    <message>
        <source>Modem connection</source>
        <translation>Connessione via modem</translation>
    </message>
    <message>
        <source>Wi-Fi connection</source>
        <translation>Connessione Wi-Fi</translation>
    </message>
</context>
<context>
    <name>PageEnd</name>
    <message>
        <source>WizardPage</source>
        <translation>Pagina della procedura guidata</translation>
    </message>
    <message>
        <source>The Area Monitor has been initialized successfully.
By clicking &quot;Finish&quot;, the wizard will be closed and the area monitor could be either disconnected from this PC or be used by other programs.</source>
        <translation>Il monitor d&apos;area è stato inizializzato correttamente.
Facendo clic su &quot;Fine&quot;, la procedura guidata verrà chiusa e il monitor d&apos;area potrà essere scollegato da questo PC oppure essere usato da altri programmi.</translation>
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
    <message>
        <source>It is advised to set a password to prevent unwanted remote accesses to the area monitor. This is an optional field. You can also choose to hide modem/wifi/ftp parameters from monitor interfaces logging.</source>
        <translation>Si consiglia di impostare una password per impedire accessi remoti indesiderati al monitor d&apos;area. Questo campo è facoltativo. È anche possibile nascondere i parametri di modem/wifi/ftp dai registri delle interfacce del monitor.</translation>
    </message>
    <message>
        <source>Device password</source>
        <translation>Password del dispositivo</translation>
    </message>
    <message>
        <source>Hide connection parameters</source>
        <translation>Nascondi i parametri di connessione</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Invia</translation>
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
