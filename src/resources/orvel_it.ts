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
        <translation>Sito web</translation>
    </message>
    <message>
        <source>&lt;!DOCTYPE HTML PUBLIC &quot;-//W3C//DTD HTML 4.0//EN&quot; &quot;http://www.w3.org/TR/REC-html40/strict.dtd&quot;&gt;
&lt;html&gt;&lt;head&gt;&lt;meta name=&quot;qrichtext&quot; content=&quot;1&quot; /&gt;&lt;style type=&quot;text/css&quot;&gt;
p, li { white-space: pre-wrap; }
&lt;/style&gt;&lt;/head&gt;&lt;body&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;Video tutorial &lt;/p&gt;
&lt;p style=&quot;-qt-paragraph-type:empty; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px; font-size:6pt;&quot;&gt;&lt;br /&gt;&lt;/p&gt;
&lt;p align=&quot;center&quot; style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;&lt;a href=&quot;tutorial_address&quot;&gt;&lt;span style=&quot; font-size:8pt; text-decoration: underline; color:#0000ff;&quot;&gt;Link to video&lt;/span&gt;&lt;/a&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;!DOCTYPE HTML PUBLIC &quot;-//W3C//DTD HTML 4.0//EN&quot; &quot;http://www.w3.org/TR/REC-html40/strict.dtd&quot;&gt;
&lt;html&gt;&lt;head&gt;&lt;meta name=&quot;qrichtext&quot; content=&quot;1&quot; /&gt;&lt;style type=&quot;text/css&quot;&gt;
p, li { white-space: pre-wrap; }
&lt;/style&gt;&lt;/head&gt;&lt;body&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;Video tutorial &lt;/p&gt;
&lt;p style=&quot;-qt-paragraph-type:empty; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px; font-size:6pt;&quot;&gt;&lt;br /&gt;&lt;/p&gt;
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
        <translation>Installazione monitor d&apos;area Orvel Vek QTR4417/QTK4419</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Welcome to the installation wizard for ORVEL VEK area monitors.&lt;/p&gt;&lt;p&gt;&lt;br/&gt;In order to begin, click on the button &amp;quot;Next&amp;quot;.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Benvenuti nella procedura guidata di installazione dei monitor d&apos;area ORVEL VEK.&lt;/p&gt;&lt;p&gt;&lt;br/&gt;Per iniziare, fare clic sul pulsante &amp;quot;Successivo&amp;quot;.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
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
        <translation>Si è sicuri? Ogni comunicazione con il monitor d&apos;area e le procedure di configurazione verranno interrotte e la configurazione potrebbe risultare incompleta.</translation>
    </message>
    <message>
        <source>The probe head has been disconnected.</source>
        <translation>La sonda è stata scollegata.</translation>
    </message>
</context>
<context>
    <name>OrvelWizardPage</name>
    <message>
        <source>The area monitor does not answer. Check its USB cable, then try again.</source>
        <translation>Il monitor d&apos;area non risponde. Controllare il cavo USB e riprovare.</translation>
    </message>
    <message>
        <source>The area monitor gave an unexpected answer. Please try again.</source>
        <translation>Il monitor d&apos;area ha dato una risposta inattesa. Riprovare.</translation>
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
        <translation>Questo monitor d&apos;area può collegarsi al server FTP in due modi.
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
Facendo clic su &quot;Fine&quot;, la procedura guidata verrà chiusa e il monitor d&apos;area potrà essere scollegato da questo PC o usato da altri programmi.</translation>
    </message>
</context>
<context>
    <name>PageFWUpdate</name>
    <message>
        <source>PageFWUpdate</source>
        <translation>Pagina di aggiornamento del firmware</translation>
    </message>
    <message>
        <source>Firmware Update</source>
        <translation>Aggiornamento firmware</translation>
    </message>
    <message>
        <source>The firmware of the Area Monitor is older than the last one, which is required to run this wizard properly. Please ensure to have a stable connection between the device and this PC, that both are properly powered or have a good level of charge, and press &quot;Upgrade now&quot; to start flashing the new firmware.</source>
        <translation>Il firmware del monitor d&apos;area è precedente all&apos;ultima versione, necessaria per il corretto funzionamento di questa procedura guidata. Assicurarsi che il collegamento tra il monitor d&apos;area e questo PC sia stabile e che entrambi siano alimentati o abbiano un buon livello di carica, quindi premere &quot;Aggiorna ora&quot; per avviare la scrittura del nuovo firmware.</translation>
    </message>
    <message>
        <source>Upgrade now</source>
        <translation>Aggiorna ora</translation>
    </message>
    <message>
        <source>Uploading FW to the Area Monitor...</source>
        <translation>Caricamento del firmware sul monitor d&apos;area...</translation>
    </message>
    <message>
        <source>Failure while validating bundle FW files. Please reinstall this software and ensure that no installation file is replaced.</source>
        <translation>Errore durante la verifica dei file del firmware forniti. Reinstallare questo programma e assicurarsi che nessun file di installazione venga sostituito.</translation>
    </message>
    <message>
        <source>Validating bundled FW files...</source>
        <translation>Verifica dei file del firmware forniti...</translation>
    </message>
    <message>
        <source>FW files correctly checksumed.</source>
        <translation>File del firmware verificati correttamente.</translation>
    </message>
    <message>
        <source>FW file correctly uploaded.</source>
        <translation>File del firmware caricato correttamente.</translation>
    </message>
    <message>
        <source>FW file flashed correctly in memory.</source>
        <translation>File del firmware scritto correttamente in memoria.</translation>
    </message>
    <message>
        <source>Failure while uploading FW files. Please try again,and if the problem persists, contact the support.</source>
        <translation>Errore durante il caricamento dei file del firmware. Riprovare e, se il problema persiste, contattare l&apos;assistenza.</translation>
    </message>
    <message>
        <source>Failure while copying FW files in the system memory. Please try again, and if the problem persists, contact the support.</source>
        <translation>Errore durante la copia dei file del firmware nella memoria di sistema. Riprovare e, se il problema persiste, contattare l&apos;assistenza.</translation>
    </message>
    <message>
        <source>The Area Monitor did not restart after flashing, so the FW update is not confirmed. Please check its USB connection, then go back and search for it again. If the problem persists, contact the support.</source>
        <translation>Il monitor d&apos;area non si è riavviato dopo la scrittura, quindi l&apos;aggiornamento del firmware non è confermato. Controllare il collegamento USB, poi tornare indietro e cercarlo di nuovo. Se il problema persiste, contattare l&apos;assistenza.</translation>
    </message>
    <message>
        <source>The Area Monitor cannot be reached. Please check its USB connection, then go back and search for it again.</source>
        <translation>Il monitor d&apos;area non è raggiungibile. Controllare il collegamento USB, poi tornare indietro e cercarlo di nuovo.</translation>
    </message>
</context>
<context>
    <name>PageFtpConf</name>
    <message>
        <source>Ftp configuration</source>
        <translation>Configurazione FTP</translation>
    </message>
    <message>
        <source>Please provide the credentials for the FTP server. A first connection will be done to pair the area monitor to its FTP folder and test authentication.</source>
        <translation>Inserire le credenziali del server FTP. Verrà eseguita una prima connessione per associare il monitor d&apos;area alla sua cartella FTP e verificare l&apos;autenticazione.</translation>
    </message>
    <message>
        <source>FTP code:</source>
        <translation>Codice FTP:</translation>
    </message>
    <message>
        <source>IP address*</source>
        <translation>Indirizzo IP*</translation>
    </message>
    <message>
        <source>Username</source>
        <translation>Nome utente</translation>
    </message>
    <message>
        <source>Set demo server credentials</source>
        <translation>Imposta credenziali del server demo</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>Send credentials and configure FTP server</source>
        <translation>Invia credenziali e configura il server FTP</translation>
    </message>
    <message>
        <source>Start sequence</source>
        <translation>Avvio sequenza</translation>
    </message>
    <message>
        <source>Running</source>
        <translation>In corso</translation>
    </message>
    <message>
        <source>Successful mobile network service access</source>
        <translation>Accesso alla rete mobile riuscito</translation>
    </message>
    <message>
        <source>Ended successfully</source>
        <translation>Concluso correttamente</translation>
    </message>
    <message>
        <source>Folder check</source>
        <translation>Verifica cartella</translation>
    </message>
    <message>
        <source>Successful FTP service access</source>
        <translation>Accesso al servizio FTP riuscito</translation>
    </message>
    <message>
        <source>Successful reading</source>
        <translation>Lettura riuscita</translation>
    </message>
    <message>
        <source>Opening log file on the server</source>
        <translation>Apertura del file di log sul server</translation>
    </message>
    <message>
        <source>Writing file</source>
        <translation>Scrittura file</translation>
    </message>
    <message>
        <source>FTP closing</source>
        <translation>Chiusura FTP</translation>
    </message>
    <message>
        <source>Log out and end sequence</source>
        <translation>Disconnessione e fine sequenza</translation>
    </message>
    <message>
        <source>FTP timeout</source>
        <translation>Timeout FTP</translation>
    </message>
    <message>
        <source>Starting writing phase</source>
        <translation>Avvio fase di scrittura</translation>
    </message>
    <message>
        <source>Closing log file</source>
        <translation>Chiusura del file di log</translation>
    </message>
    <message>
        <source>Checking file</source>
        <translation>Verifica file</translation>
    </message>
    <message>
        <source>Checking the file</source>
        <translation>Controllo del file</translation>
    </message>
    <message>
        <source>Starting close sequence</source>
        <translation>Avvio sequenza di chiusura</translation>
    </message>
    <message>
        <source>Close request</source>
        <translation>Richiesta di chiusura</translation>
    </message>
    <message>
        <source>New FTP start sequence</source>
        <translation>Nuova sequenza di avvio FTP</translation>
    </message>
    <message>
        <source>WIFI configuration</source>
        <translation>Configurazione Wi-Fi</translation>
    </message>
    <message>
        <source>Read file on remote server request</source>
        <translation>Richiesta di lettura del file sul server remoto</translation>
    </message>
    <message>
        <source>Opening file on the server</source>
        <translation>Apertura del file sul server</translation>
    </message>
    <message>
        <source>Fetching file</source>
        <translation>Scaricamento file</translation>
    </message>
    <message>
        <source>Write file on remote server request</source>
        <translation>Richiesta di scrittura del file sul server remoto</translation>
    </message>
    <message>
        <source>Writing byte packet</source>
        <translation>Scrittura pacchetto di byte</translation>
    </message>
    <message>
        <source>End byte packet</source>
        <translation>Fine pacchetto di byte</translation>
    </message>
    <message>
        <source>Closing file</source>
        <translation>Chiusura file</translation>
    </message>
    <message>
        <source>closing FTP</source>
        <translation>chiusura FTP</translation>
    </message>
    <message>
        <source>Low battery level. Please power the device thru the USB port.</source>
        <translation>Livello della batteria basso. Alimentare il monitor d&apos;area tramite la porta USB.</translation>
    </message>
    <message>
        <source>Low battery level. Please power the device thru the power supply.</source>
        <translation>Livello della batteria basso. Alimentare il monitor d&apos;area con l&apos;alimentatore.</translation>
    </message>
    <message>
        <source>Reading current FTP server IP...</source>
        <translation>Lettura dell&apos;indirizzo IP attuale del server FTP...</translation>
    </message>
    <message>
        <source>Reading current FTP username...</source>
        <translation>Lettura del nome utente FTP attuale...</translation>
    </message>
    <message>
        <source>Reading current FTP password...</source>
        <translation>Lettura della password FTP attuale...</translation>
    </message>
    <message>
        <source>Current configuration read.</source>
        <translation>Configurazione attuale letta.</translation>
    </message>
    <message>
        <source>Sending FTP server IP...</source>
        <translation>Invio dell&apos;indirizzo IP del server FTP...</translation>
    </message>
    <message>
        <source>Sending FTP username...</source>
        <translation>Invio del nome utente FTP...</translation>
    </message>
    <message>
        <source>Sending FTP password...</source>
        <translation>Invio della password FTP...</translation>
    </message>
    <message>
        <source>Disabling modem...</source>
        <translation>Disattivazione del modem...</translation>
    </message>
    <message>
        <source>Re-enabling modem. This step can require some minutes...</source>
        <translation>Riattivazione del modem. Questo passaggio può richiedere alcuni minuti...</translation>
    </message>
    <message>
        <source>Enabling FTP...</source>
        <translation>Attivazione dell&apos;FTP...</translation>
    </message>
    <message>
        <source>Establishing first connection between area monitor and FTP server. Please wait...</source>
        <translation>Prima connessione tra il monitor d&apos;area e il server FTP in corso. Attendere...</translation>
    </message>
    <message>
        <source>Closing the connection with the network...</source>
        <translation>Chiusura della connessione alla rete...</translation>
    </message>
    <message>
        <source>Connection issues detected. Trying to kill sync job...</source>
        <translation>Rilevati problemi di connessione. Tentativo di interrompere la sincronizzazione...</translation>
    </message>
    <message>
        <source>First connection established correctly.</source>
        <translation>Prima connessione stabilita correttamente.</translation>
    </message>
    <message>
        <source>Creating required files and folders on the FTP server...</source>
        <translation>Creazione dei file e delle cartelle necessari sul server FTP...</translation>
    </message>
    <message>
        <source>Checking battery status...</source>
        <translation>Verifica dello stato della batteria...</translation>
    </message>
    <message>
        <source>Battery level ok.</source>
        <translation>Livello della batteria sufficiente.</translation>
    </message>
    <message>
        <source>Fatal error.</source>
        <translation>Errore irreversibile.</translation>
    </message>
    <message>
        <source>Error while trying to connect to FTP server. The host is reachable but the FTP server is not responding. Please report the issue to the FTP server admin.</source>
        <translation>Errore durante la connessione al server FTP. L&apos;host è raggiungibile ma il server FTP non risponde. Segnalare il problema all&apos;amministratore del server FTP.</translation>
    </message>
    <message>
        <source>Set demo_ftp_address in the settings to use a demo server.</source>
        <translation>Per usare un server demo, impostare demo_ftp_address nelle impostazioni.</translation>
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
        <translation>Configurazione della connessione via modem</translation>
    </message>
    <message>
        <source>SIM PIN*</source>
        <translation>PIN della SIM*</translation>
    </message>
    <message>
        <source>Unlock SIM</source>
        <translation>Sblocca SIM</translation>
    </message>
    <message>
        <source>SIM PUK*</source>
        <translation>PUK della SIM*</translation>
    </message>
    <message>
        <source>New SIM PIN*</source>
        <translation>Nuovo PIN della SIM*</translation>
    </message>
    <message>
        <source>Would you like to receive allarms or reports via SMS?
Please add your mobile number (optional)</source>
        <translation>Si desidera ricevere allarmi o rapporti via SMS?
Inserire il numero di cellulare (facoltativo)</translation>
    </message>
    <message>
        <source>Please insert a valid phone number</source>
        <translation>Inserire un numero di telefono valido</translation>
    </message>
    <message>
        <source>Select your operator</source>
        <translation>Selezionare l&apos;operatore</translation>
    </message>
    <message>
        <source>APN</source>
        <translation>APN</translation>
    </message>
    <message>
        <source>Username</source>
        <translation>Nome utente</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>Send parameters</source>
        <translation>Invia parametri</translation>
    </message>
    <message>
        <source>The FTP channel socket should be configured as &quot;open&quot;. Please check your operator include this possibility in your plan</source>
        <translation>Il socket del canale FTP deve essere configurato come &quot;aperto&quot;. Verificare che il piano tariffario dell&apos;operatore lo consenta.</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Successivo</translation>
    </message>
    <message>
        <source>We&apos;re doing the necessary setup of the modem. If required, please provide the correct PIN code to unlock the SIM card.</source>
        <translation>Configurazione del modem in corso. Se richiesto, inserire il codice PIN corretto per sbloccare la SIM.</translation>
    </message>
    <message>
        <source>Switching to mobile connection mode...</source>
        <translation>Passaggio alla modalità di connessione mobile...</translation>
    </message>
    <message>
        <source>Rebooting machine. Please wait...</source>
        <translation>Riavvio del monitor d&apos;area. Attendere...</translation>
    </message>
    <message>
        <source>Please unplug and replug the USB cable</source>
        <translation>Scollegare e ricollegare il cavo USB</translation>
    </message>
    <message>
        <source>Waiting to restablish USB connection...</source>
        <translation>In attesa del ripristino della connessione USB...</translation>
    </message>
    <message>
        <source>Refreshing signal strength measure...</source>
        <translation>Aggiornamento della misura dell&apos;intensità del segnale...</translation>
    </message>
    <message>
        <source>Checking SIM presence...</source>
        <translation>Verifica della presenza della SIM...</translation>
    </message>
    <message>
        <source>Checking if the SIM is protected by PIN...</source>
        <translation>Verifica della protezione PIN della SIM...</translation>
    </message>
    <message>
        <source>PIN not detected. Please insert the PIN to unlock.</source>
        <translation>La SIM richiede il PIN. Inserire il PIN per sbloccarla.</translation>
    </message>
    <message>
        <source>No more PIN attempts allowed. Please provide the correct PUK code to setup a new PIN.</source>
        <translation>Tentativi di inserimento del PIN esauriti. Inserire il codice PUK corretto per impostare un nuovo PIN.</translation>
    </message>
    <message>
        <source>Sending PIN...</source>
        <translation>Invio del PIN...</translation>
    </message>
    <message>
        <source>Sending PUK and new PIN...</source>
        <translation>Invio del PUK e del nuovo PIN...</translation>
    </message>
    <message>
        <source>Wrong PIN. Please insert the right PIN to unlock.</source>
        <translation>PIN errato. Inserire il PIN corretto per sbloccare la SIM.</translation>
    </message>
    <message>
        <source>Wrong PUK. Please insert the right PUK to unlock.</source>
        <translation>PUK errato. Inserire il PUK corretto per sbloccare la SIM.</translation>
    </message>
    <message>
        <source>Wrong PUK. The SIM is out of order and must be replaced by a new one.</source>
        <translation>PUK errato. La SIM è bloccata definitivamente e deve essere sostituita.</translation>
    </message>
    <message>
        <source>Deactivating PIN lock...</source>
        <translation>Disattivazione del blocco PIN...</translation>
    </message>
    <message>
        <source>PIN lock deactivated.</source>
        <translation>Blocco PIN disattivato.</translation>
    </message>
    <message>
        <source>Re-enabling modem. This step can require some minutes...</source>
        <translation>Riattivazione del modem. Questo passaggio può richiedere alcuni minuti...</translation>
    </message>
    <message>
        <source>Checking the modem status...</source>
        <translation>Verifica dello stato del modem...</translation>
    </message>
    <message>
        <source>Checking signal strength...</source>
        <translation>Verifica dell&apos;intensità del segnale...</translation>
    </message>
    <message>
        <source>Detected low signal strength. If you proceed, the FTP communication could fail.</source>
        <translation>Segnale debole: proseguendo, la comunicazione FTP potrebbe non riuscire.</translation>
    </message>
    <message>
        <source>The modem is ready and configured.</source>
        <translation>Il modem è pronto e configurato.</translation>
    </message>
    <message>
        <source>The procedure has entered a failure state. Please retry and contact the support service if the problem persists.</source>
        <translation>La procedura non è riuscita. Riprovare e, se il problema persiste, contattare l&apos;assistenza.</translation>
    </message>
    <message>
        <source>SIM not inserted. Please ensure you have correctly inserted the SIM and try again.</source>
        <translation>SIM non inserita. Verificare che la SIM sia inserita correttamente e riprovare.</translation>
    </message>
    <message>
        <source>Failed to switch to mobile connection mode.</source>
        <translation>Impossibile passare alla modalità di connessione mobile.</translation>
    </message>
    <message>
        <source>Failed to activate modem</source>
        <translation>Impossibile attivare il modem</translation>
    </message>
    <message>
        <source>An APN was found in the probe memory, APN field updated accordingly</source>
        <translation>Trovato un APN nella memoria del monitor d&apos;area: il campo APN è stato aggiornato.</translation>
    </message>
    <message>
        <source>Unkown SIM operator. Here is a list of operators available in your country.</source>
        <translation>Operatore della SIM sconosciuto. Ecco gli operatori disponibili nel paese.</translation>
    </message>
    <message>
        <source>It seems that you have provided incorrect parameters for mobile network access. Please check and try again, contact your SIM provider if the problem persists.</source>
        <translation>I parametri di accesso alla rete mobile sembrano errati. Verificarli e riprovare; se il problema persiste, contattare il gestore della SIM.</translation>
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
        <translation>Selezione del monitor d&apos;area</translation>
    </message>
    <message>
        <source>Please select an area monitor in the list below. It may take some seconds to scan for available area monitors. If the device you&apos;re configuring is not shown, click &quot;Search&quot; to run the discovery process again. Make sure that the area monitor is powered and on.</source>
        <translation>Selezionare un monitor d&apos;area nell&apos;elenco sottostante. La ricerca dei monitor d&apos;area disponibili può richiedere alcuni secondi. Se il monitor d&apos;area da configurare non compare, fare clic su &quot;Cerca&quot; per ripetere la ricerca. Assicurarsi che il monitor d&apos;area sia alimentato e acceso.</translation>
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
        <translation>Livello della batteria basso. Alimentare il monitor d&apos;area tramite la porta USB e riprovare.</translation>
    </message>
    <message>
        <source>Low battery level. Please power the device thru the power supply and retry.</source>
        <translation>Livello della batteria basso. Alimentare il monitor d&apos;area con l&apos;alimentatore e riprovare.</translation>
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
    <message>
        <source>It is advised to set a password to prevent unwanted remote accesses to the area monitor. This is an optional field. You can also choose to hide modem/wifi/ftp parameters from monitor interfaces logging.</source>
        <translation>Si consiglia di impostare una password per impedire accessi remoti indesiderati al monitor d&apos;area. Questo campo è facoltativo. È anche possibile nascondere i parametri di modem, Wi-Fi e FTP nei registri delle interfacce del monitor d&apos;area.</translation>
    </message>
    <message>
        <source>Device password</source>
        <translation>Password del monitor d&apos;area</translation>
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
        <translation>Configurazione dell&apos;orologio interno</translation>
    </message>
    <message>
        <source>Here you can update the internal date/time of the area monitor. This can be done manually (Custom date/time) or automatically (System date/time), in this case the date and time that will be assigned at the station as those of the Pc that you are using for the configuration. It is also possible, if you select Auto update on GPS fix, to synchronize the internal clock every time it gets good signal fix from GPS, please remember to set the properly time zone.</source>
        <translation>Qui è possibile aggiornare la data e l&apos;ora interne del monitor d&apos;area, manualmente (Data/ora personalizzata) o automaticamente (Data/ora di sistema): in questo caso al monitor d&apos;area vengono assegnate la data e l&apos;ora del PC usato per la configurazione. Selezionando Aggiornamento automatico dal GPS, l&apos;orologio interno si sincronizza ogni volta che il GPS riceve un buon segnale; in tal caso impostare il fuso orario corretto.</translation>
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
        <translation>Aggiornamento automatico dal GPS</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Applica</translation>
    </message>
    <message>
        <source>Current date and time:</source>
        <translation>Data e ora attuali:</translation>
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
        <translation>Configurazione della connessione Wi-Fi</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Please provide the right credentials to register the device in the desired WLAN. Note that you must provide also an IP address and a TCP port, that should match your firewall/NAT configuration.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Inserire le credenziali corrette per registrare il monitor d&apos;area nella rete WLAN desiderata. Indicare anche un indirizzo IP e una porta TCP che corrispondano alla configurazione del firewall/NAT.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>SSID*</source>
        <translation>SSID*</translation>
    </message>
    <message>
        <source>The name of the WiFi network to connect to</source>
        <translation>Il nome della rete Wi-Fi a cui collegarsi</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>The password needed for WiFi connection</source>
        <translation>La password della rete Wi-Fi</translation>
    </message>
    <message>
        <source>IP address*</source>
        <translation>Indirizzo IP*</translation>
    </message>
    <message>
        <source>A static IP address for the area monitor</source>
        <translation>Un indirizzo IP statico per il monitor d&apos;area</translation>
    </message>
    <message>
        <source>TCP port*</source>
        <translation>Porta TCP*</translation>
    </message>
    <message>
        <source>The port to use for serial terminal access</source>
        <translation>La porta per l&apos;accesso al terminale seriale</translation>
    </message>
    <message>
        <source>Send params and connect now</source>
        <translation>Invia i parametri e collega ora</translation>
    </message>
    <message>
        <source>Switching to WiFi connection mode...</source>
        <translation>Passaggio alla modalità di connessione Wi-Fi...</translation>
    </message>
    <message>
        <source>Rebooting machine. Please wait...</source>
        <translation>Riavvio del monitor d&apos;area. Attendere...</translation>
    </message>
    <message>
        <source>Reading current SSID...</source>
        <translation>Lettura dell&apos;SSID attuale...</translation>
    </message>
    <message>
        <source>Reading current password...</source>
        <translation>Lettura della password attuale...</translation>
    </message>
    <message>
        <source>Reading current IP address...</source>
        <translation>Lettura dell&apos;indirizzo IP attuale...</translation>
    </message>
    <message>
        <source>Reading current TCP port...</source>
        <translation>Lettura della porta TCP attuale...</translation>
    </message>
    <message>
        <source>Current configuration read.</source>
        <translation>Configurazione attuale letta.</translation>
    </message>
    <message>
        <source>Failed to switch to wifi connection mode.</source>
        <translation>Impossibile passare alla modalità di connessione Wi-Fi.</translation>
    </message>
    <message>
        <source>Disabling WiFi...</source>
        <translation>Disattivazione del Wi-Fi...</translation>
    </message>
    <message>
        <source>Sending WiFi SSID...</source>
        <translation>Invio dell&apos;SSID Wi-Fi...</translation>
    </message>
    <message>
        <source>Sending WiFi password...</source>
        <translation>Invio della password Wi-Fi...</translation>
    </message>
    <message>
        <source>Sending IP address...</source>
        <translation>Invio dell&apos;indirizzo IP...</translation>
    </message>
    <message>
        <source>Sending TCP port...</source>
        <translation>Invio della porta TCP...</translation>
    </message>
    <message>
        <source>Enabling WiFi...</source>
        <translation>Attivazione del Wi-Fi...</translation>
    </message>
    <message>
        <source>Waiting for wifi card wakeup...</source>
        <translation>In attesa dell&apos;avvio del modulo Wi-Fi...</translation>
    </message>
    <message>
        <source>WiFi module is booting...</source>
        <translation>Avvio del modulo Wi-Fi in corso...</translation>
    </message>
    <message>
        <source>WiFi configuration completed.</source>
        <translation>Configurazione Wi-Fi completata.</translation>
    </message>
    <message>
        <source>The procedure has entered a failure state. Please retry and contact the support service if the problem persists.</source>
        <translation>La procedura non è riuscita. Riprovare e, se il problema persiste, contattare l&apos;assistenza.</translation>
    </message>
    <message>
        <source>WiFi authentication failed.</source>
        <translation>Autenticazione Wi-Fi non riuscita.</translation>
    </message>
    <message>
        <source>Checking WiFi connection...</source>
        <translation>Verifica della connessione Wi-Fi...</translation>
    </message>
    <message>
        <source>Checking signal strength...</source>
        <translation>Verifica dell&apos;intensità del segnale...</translation>
    </message>
    <message>
        <source>Double-checking connection mode...</source>
        <translation>Nuova verifica della modalità di connessione...</translation>
    </message>
    <message>
        <source>It seems that you have provided incorrect parameters for WiFi network access. Please check and try again, contact your network admin if the problem persists.</source>
        <translation>I parametri di accesso alla rete Wi-Fi sembrano errati. Verificarli e riprovare; se il problema persiste, contattare l&apos;amministratore di rete.</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Allow skipping steps</source>
        <translation>Consente di saltare i passaggi</translation>
    </message>
</context>
</TS>
