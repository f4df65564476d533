#ifndef FTP_WORKER_H
#define FTP_WORKER_H

#include <QByteArray>
#include <QDateTime>
#include <QObject>

#include <cstdio>

#include <curl/curl.h>

// Size of the configuration file placed in the device's folder.
constexpr int kCfgFileSize = 512;

// Checksum of a configuration file: 0xAAAA plus bytes 2 to 511, each taken as
// a signed 8-bit value, modulo 65536. The device checks the file with it.
quint16 cfg_checksum(const QByteArray &cfg);

// The configuration file for a model number ("4417", "4419" or empty): the
// model line's template with the name (at most 32 bytes) and the checksum.
QByteArray build_cfg_file(const QByteArray &model_number, const QByteArray &idn_name);

// The time file's 22 bytes: "FLD HH:mm;dd/MM/yy;---".
QByteArray fld_file_text(const QDateTime &time);

// Thin FTP client over libcurl's easy interface. Only uploads; every transfer
// is traced to "ftp.log" in the working directory, without the password.
// Created and destroyed while no transfer runs; used by one thread at a time.
class FtpSession
{
public:
    FtpSession();
    ~FtpSession();
    FtpSession(const FtpSession &) = delete;
    FtpSession &operator=(const FtpSession &) = delete;

    void set_server(const QByteArray &ip, const QByteArray &user, const QByteArray &password);
    void reset_options();
    // Uploads size bytes to base_url + path; the library's result code.
    CURLcode upload(const QByteArray &path, const char *data, size_t size);

private:
    CURLcode perform();
    static int trace(CURL *, curl_infotype type, char *data, size_t size, void *session);
    void write_trace(curl_infotype type, const char *data, size_t size);

    FILE *trace_file = nullptr;
    QByteArray base_url;
    QByteArray userpwd;
    CURL *handle = nullptr;
    CURLM *multi = nullptr;
    // Set while the rest of a partly sent login command is still to come.
    bool hiding_password = false;
};

// Places the device's configuration file and time file in its folder on the
// FTP server. Lives in a thread of its own: set_parameters before the thread
// starts, start when it has started; ftp_worker_quit ends every run.
class FtpWorker : public QObject
{
    Q_OBJECT

public:
    explicit FtpWorker(QObject *parent = nullptr);

    void set_parameters(const QByteArray &ip, const QByteArray &user, const QByteArray &password,
                        const QByteArray &idn_name, const QByteArray &model, const QByteArray &serial);

public slots:
    void start();

signals:
    void ftp_success();
    void generic_error();
    void ftp_worker_quit();
    // Declared for callers that may want finer reports; every failed upload
    // is reported as generic_error.
    void access_denied();
    void connection_failure();

private:
    bool upload_file(const QByteArray &name, const QByteArray &data);

    FtpSession client;
    QByteArray idn_name;
    QByteArray serial;
    QByteArray model_number;
};

#endif // FTP_WORKER_H
