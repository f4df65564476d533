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
        <source>Firmware Update</source>
        <translation>Aggiornamento firmware</translation>
    </message>
    <message>
        <source>PageFWUpdate</source>
        <translation>Pagina di aggiornamento firmware</translation>
    </message>
    <message>
        <source>The firmware of the Area Monitor is older than the last one, which is required to run this wizard properly. Please ensure to have a stable connection between the device and this PC, that both are properly powered or have a good level of charge, and press &quot;Upgrade now&quot; to start flashing the new firmware.</source>
        <translation>Il firmware del monitor d&apos;area è precedente all&apos;ultimo, necessario per il corretto funzionamento di questa procedura guidata. Assicurarsi che il collegamento tra il dispositivo e questo PC sia stabile, che entrambi siano alimentati correttamente o abbiano un buon livello di carica, e premere &quot;Aggiorna ora&quot; per avviare la scrittura del nuovo firmware.</translation>
    </message>
    <message>
        <source>Upgrade now</source>
        <translation>Aggiorna ora</translation>
    </message>
    <message>
        <source>Uploading FW to the Area Monitor...</source>
        <translation>Caricamento del FW sul monitor d&apos;area...</translation>
    </message>
    <message>
        <source>Failure while validating bundle FW files. Please reinstall this software and ensure that no installation file is replaced.</source>
        <translation>Errore durante la verifica dei file FW inclusi. Reinstallare questo software e assicurarsi che nessun file di installazione venga sostituito.</translation>
    </message>
    <message>
        <source>Validating bundled FW files...</source>
        <translation>Verifica dei file FW inclusi...</translation>
    </message>
    <message>
        <source>FW files correctly checksumed.</source>
        <translation>Checksum dei file FW verificato correttamente.</translation>
    </message>
    <message>
        <source>FW file correctly uploaded.</source>
        <translation>File FW caricato correttamente.</translation>
    </message>
    <message>
        <source>FW file flashed correctly in memory.</source>
        <translation>File FW scritto correttamente in memoria.</translation>
    </message>
    <message>
        <source>Failure while uploading FW files. Please try again,and if the problem persists, contact the support.</source>
        <translation>Errore durante il caricamento dei file FW. Riprovare e, se il problema persiste, contattare l&apos;assistenza.</translation>
    </message>
    <message>
        <source>Failure while copying FW files in the system memory. Please try again, and if the problem persists, contact the support.</source>
        <translation>Errore durante la copia dei file FW nella memoria del sistema. Riprovare e, se il problema persiste, contattare l&apos;assistenza.</translation>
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
</context>
<context>
    <name>PageSetDateTime</name>
    <message>
        <source>WizardPage</source>
        <translation>Pagina della procedura guidata</translation>
    </message>
    <message>
        <source>On-board clock configuration</source>
        <translation>Configurazione dell&apos;orologio di bordo</translation>
    </message>
    <message>
        <source>Here you can update the internal date/time of the area monitor. This can be done manually (Custom date/time) or automatically (System date/time), in this case the date and time that will be assigned at the station as those of the Pc that you are using for the configuration. It is also possible, if you select Auto update on GPS fix, to synchronize the internal clock every time it gets good signal fix from GPS, please remember to set the properly time zone.</source>
        <translation>Qui è possibile aggiornare la data e l&apos;ora interne del monitor d&apos;area. Ciò può essere fatto manualmente (Data/ora personalizzata) o automaticamente (Data/ora di sistema): in questo caso alla stazione verranno assegnate la data e l&apos;ora del PC che si sta utilizzando per la configurazione. Selezionando Aggiornamento automatico al fix GPS è inoltre possibile sincronizzare l&apos;orologio interno ogni volta che riceve un buon segnale dal GPS; ricordarsi di impostare il fuso orario corretto.</translation>
    </message>
    <message>
        <source>System date/time (PC)</source>
        <translation>Data/ora di sistema (PC)</translation>
    </message>
    <message>
        <source>Custom date/time (manual)</source>
        <translation>Data/ora personalizzata (manuale)</translation>
    </message>
    <message>
        <source>Auto-update on GPS fix</source>
        <translation>Aggiornamento automatico al fix GPS</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Applica</translation>
    </message>
    <message>
        <source>Current date and time:</source>
        <translation>Data e ora correnti:</translation>
    </message>
    <message>
        <source>Time zone</source>
        <translation>Fuso orario</translation>
    </message>
    <message>
        <source>The area monitor accepts time zones from UTC-12 to UTC+12 only. Please choose another time zone and apply again.</source>
        <translation>Il monitor d&apos;area accetta solo fusi orari da UTC-12 a UTC+12. Scegliere un altro fuso orario e applicare di nuovo.</translation>
    </message>
    <message>
        <source>(UTC%+03.0f) [Current configuration]</source>
        <translation>(UTC%+03.0f) [Configurazione attuale]</translation>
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
