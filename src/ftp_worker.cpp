#include "ftp_worker.h"

#include <QDebug>
#include <QLocale>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <string_view>
#include <utility>

using namespace std::literals;

namespace {

using CfgBytes = std::array<unsigned char, kCfgFileSize>;

// A stretch of non-zero template bytes at its offset.
struct TemplateRun
{
    size_t offset;
    std::string_view bytes;
};

constexpr CfgBytes make_template(std::initializer_list<TemplateRun> runs)
{
    CfgBytes bytes{};
    for (const TemplateRun &run : runs) {
        if (run.offset + run.bytes.size() > bytes.size())
            throw "template run outside the file";
        for (size_t i = 0; i < run.bytes.size(); ++i)
            bytes[run.offset + i] = static_cast<unsigned char>(run.bytes[i]);
    }
    return bytes;
}

// Device settings the program does not interpret. Bytes 0 to 33 (checksum and
// name) are always replaced; everything not listed is zero.
constexpr CfgBytes cfg_template_4417 = make_template({
    {0, "\x8a\xb1"sv},
    {36, "\x00\x00\x00\x01\x00\x00\xa0\x41\x00\x00\xc0\x40\x03\x00\x18\x00"
         "\xd5\x02\x01\x06\x08\x00\xc0\x03\x01\x18\x00\x00\xc0\x03\x00\x18"sv},
});

constexpr CfgBytes cfg_template_4419 = make_template({
    {0, "\x6f\xc6"sv},
    {36, "\x0f\xff\x00\x01\x00\x00\xa0\x41\x00\x00\xc0\x40\x03\x00\x18\x00"
         "\xd5\x02\x01\x01\x08\x00\xc0\x03\x01\x18\x03\x00\xc0\x03\x00\x18"sv},
    {79, "\x50\xc3\x47\x00\x24\x74\x49\x00\x12\x00\x1b\x37\x4a\x80\x96\x18"
         "\x4b\x00\x12\x18\x0d\x0f\x4d\x28\x6b\xee\x4d\x00\x12\xa4\x93\x56"
         "\x4e\x5e\xd0\xb2\x4e\x00\x12\x5e\xd0\x32\x4f\x28\x6b\x6e\x4f\x00"
         "\x12\xf9\x02\x95\x4f\x5e\xd0\xb2\x4f\x00\x12"sv},
    {278, "\x51\x05\xd2\x06\x28\x00\x64\x00\x00\x10\xfc\x00\xe1\x00\x30\x05"sv},
    {420, "-0001:23.07.03;  : 100: 650: 0.01: M"sv},
    {480, "Ovek,QTK-4419; 1.18 01/16;"sv},
});

// Seconds of a stalled server before a transfer is given up.
constexpr long kStallSeconds = 15;
// The longest single wait for the network during a transfer.
constexpr int kPollMs = 20;

constexpr int kNameOffset = 2;
constexpr int kNameSize = 32;

// Model numbers with a template and file names of their own.
const QByteArray kModelNumbers[] = {QByteArrayLiteral("4417"), QByteArrayLiteral("4419")};

// The files go into the folder named after the serial number, and nowhere
// else: a serial number that would name another folder is not used.
bool is_folder_name(const QByteArray &name)
{
    return !name.isEmpty() && name != "." && name != ".."
           && std::none_of(name.begin(), name.end(),
                           [](char c) { return c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20; });
}

// Each part of a path goes into the URL percent-encoded, so that characters
// such as "#", "?" or "%" in a folder name cannot change the URL.
QByteArray url_path(const QByteArray &path)
{
    QByteArrayList parts = path.split('/');
    for (QByteArray &part : parts)
        part = part.toPercentEncoding();
    return parts.join('/');
}

using UploadSource = std::pair<const char *, size_t>; // next byte to send, bytes left

size_t upload_read_callback(char *buffer, size_t size, size_t count, void *source)
{
    auto *upload = static_cast<UploadSource *>(source);
    const size_t wanted = size * count;
    if (wanted == 0 || upload->second == 0)
        return 0;
    const size_t n = std::min(wanted, upload->second);
    std::copy_n(upload->first, n, buffer);
    upload->first += n;
    upload->second -= n;
    return n;
}

bool starts_with_pass(const char *data, size_t size)
{
    return size >= 4 && qstrnicmp(data, "PASS", 4) == 0;
}

} // namespace

quint16 cfg_checksum(const QByteArray &cfg)
{
    quint16 sum = 0xAAAA;
    for (int i = 2; i < std::min(cfg.size(), kCfgFileSize); ++i) {
        int value = static_cast<unsigned char>(cfg[i]);
        if (value >= 0x80)
            value -= 256;
        sum = static_cast<quint16>(sum + value);
    }
    return sum;
}

QByteArray build_cfg_file(const QByteArray &model_number, const QByteArray &idn_name)
{
    const CfgBytes &source = model_number == "4417" ? cfg_template_4417 : cfg_template_4419;
    QByteArray cfg(reinterpret_cast<const char *>(source.data()), kCfgFileSize);
    std::fill_n(cfg.begin() + kNameOffset, kNameSize, '\0');
    const QByteArray name = idn_name.left(kNameSize);
    std::copy(name.begin(), name.end(), cfg.begin() + kNameOffset);
    const quint16 sum = cfg_checksum(cfg);
    cfg[0] = static_cast<char>(sum & 0xff);
    cfg[1] = static_cast<char>(sum >> 8);
    return cfg;
}

QByteArray fld_file_text(const QDateTime &time)
{
    // The C locale keeps the digits ASCII whatever the PC's language.
    return "FLD " + QLocale::c().toString(time, QStringLiteral("HH:mm;dd/MM/yy")).toLatin1() + ";---";
}

// --- FtpSession ------------------------------------------------------------

FtpSession::FtpSession()
    : trace_file(std::fopen("ftp.log", "wb"))
{
    curl_global_init(CURL_GLOBAL_ALL);
    handle = curl_easy_init();
    // Also keeps the open connection between the uploads of a run.
    multi = curl_multi_init();
}

FtpSession::~FtpSession()
{
    if (handle)
        curl_easy_cleanup(handle);
    if (multi)
        curl_multi_cleanup(multi);
    curl_global_cleanup();
    if (trace_file)
        std::fclose(trace_file);
}

void FtpSession::set_server(const QByteArray &ip, const QByteArray &user, const QByteArray &password)
{
    base_url = "ftp://" + ip + "/";
    userpwd = user + ":" + password;
}

void FtpSession::reset_options()
{
    if (!handle)
        return;
    curl_easy_reset(handle);
    hiding_password = false;
    curl_easy_setopt(handle, CURLOPT_USERPWD, userpwd.constData());
    curl_easy_setopt(handle, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(handle, CURLOPT_DEBUGFUNCTION, &FtpSession::trace);
    curl_easy_setopt(handle, CURLOPT_DEBUGDATA, this);
    curl_easy_setopt(handle, CURLOPT_USERAGENT, "libcurl-agent/1.0");
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, 6L);
    // A server that stalls once connected is given up as well, well before
    // the page's technician gives up: less than a byte a second for this
    // long ends the transfer, and so does an FTP answer that does not come
    // (the speed limit does not cover the waits between commands).
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, kStallSeconds);
    curl_easy_setopt(handle, CURLOPT_SERVER_RESPONSE_TIMEOUT, kStallSeconds);
}

CURLcode FtpSession::upload(const QByteArray &path, const char *data, size_t size)
{
    if (!handle)
        return CURLE_FAILED_INIT;
    reset_options();
    const QByteArray url = base_url + url_path(path);
    UploadSource source{data, size};
    curl_easy_setopt(handle, CURLOPT_URL, url.constData());
    curl_easy_setopt(handle, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(handle, CURLOPT_FTP_CREATE_MISSING_DIRS, static_cast<long>(CURLFTP_CREATE_DIR_RETRY));
    curl_easy_setopt(handle, CURLOPT_READFUNCTION, &upload_read_callback);
    curl_easy_setopt(handle, CURLOPT_READDATA, &source);
    curl_easy_setopt(handle, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(size));
    const CURLcode result = perform();
    // The trace of a finished transfer is on disk while the wizard still runs.
    std::fflush(trace_file ? trace_file : stderr);
    return result;
}

CURLcode FtpSession::perform()
{
    // The transfer runs on the session's own multi handle rather than in
    // curl_easy_perform: the library's wait there can sleep a whole second
    // (its default poll) before it opens the passive data connection, when
    // the server's answer to EPSV came at once (a near server). Here no wait
    // lasts longer than kPollMs.
    if (!multi || curl_multi_add_handle(multi, handle) != CURLM_OK)
        return CURLE_FAILED_INIT;
    int running = 0;
    CURLMcode state = curl_multi_perform(multi, &running);
    while (state == CURLM_OK && running > 0) {
        state = curl_multi_poll(multi, nullptr, 0, kPollMs, nullptr);
        if (state == CURLM_OK)
            state = curl_multi_perform(multi, &running);
    }
    // Only the transfer's own end message says it succeeded.
    CURLcode result = CURLE_FAILED_INIT;
    int left = 0;
    while (const CURLMsg *message = curl_multi_info_read(multi, &left))
        if (message->msg == CURLMSG_DONE && message->easy_handle == handle)
            result = message->data.result;
    curl_multi_remove_handle(multi, handle);
    return result;
}

int FtpSession::trace(CURL *, curl_infotype type, char *data, size_t size, void *session)
{
    static_cast<FtpSession *>(session)->write_trace(type, data, size);
    return 0;
}

void FtpSession::write_trace(curl_infotype type, const char *data, size_t size)
{
    // The library's own verbose format: "* " information, "< " replies,
    // "> " commands; the files' contents are not traced.
    static const char *const prefixes[] = {"* ", "< ", "> "};
    if (type < CURLINFO_TEXT || type > CURLINFO_HEADER_OUT)
        return;
    // Without the trace file the trace still goes somewhere a technician can
    // read it, and still without the password.
    FILE *out = trace_file ? trace_file : stderr;
    if (type == CURLINFO_HEADER_OUT && (hiding_password || starts_with_pass(data, size))) {
        if (!hiding_password)
            std::fputs("> PASS\r\n", out);
        hiding_password = size == 0 || data[size - 1] != '\n';
        return;
    }
    std::fputs(prefixes[type], out);
    std::fwrite(data, 1, size, out);
}

// --- FtpWorker -------------------------------------------------------------

FtpWorker::FtpWorker(QObject *parent)
    : QObject(parent)
{
}

void FtpWorker::set_parameters(const QByteArray &ip, const QByteArray &user, const QByteArray &password,
                               const QByteArray &idn_name, const QByteArray &model, const QByteArray &serial)
{
    client.set_server(ip, user, password);
    this->idn_name = idn_name;
    this->serial = serial;
    const QByteArray number = model.mid(4, 4);
    if (std::find(std::begin(kModelNumbers), std::end(kModelNumbers), number) != std::end(kModelNumbers))
        model_number = number;
}

void FtpWorker::start()
{
    if (!upload_file(model_number + ".CFG", build_cfg_file(model_number, idn_name))) {
        emit generic_error();
        emit ftp_worker_quit();
        return;
    }
    qInfo() << "Ftp: CFG file uploaded";

    const QByteArray fld = fld_file_text(QDateTime::currentDateTime());
    qInfo() << "FLD query:" << fld;
    if (upload_file(model_number + "FLD.TXT", fld)) {
        qInfo() << "Ftp: FLD file uploaded";
        emit ftp_success();
    } else {
        emit generic_error();
    }
    emit ftp_worker_quit();
}

bool FtpWorker::upload_file(const QByteArray &name, const QByteArray &data)
{
    const QByteArray path = serial + "/" + name;
    CURLcode result = CURLE_URL_MALFORMAT;
    if (is_folder_name(serial))
        result = client.upload(path, data.constData(), static_cast<size_t>(data.size()));
    else
        qWarning() << "Ftp: serial number is not a folder name:" << serial;
    qInfo() << "Ftp: UPLOAD" << path << "-->" << static_cast<int>(result);
    return result == CURLE_OK;
}
