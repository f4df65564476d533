#ifndef TESTS_DRIVER_HOSTILE_REPLIES_H
#define TESTS_DRIVER_HOSTILE_REPLIES_H

#include <QByteArray>

// Replies that crashed the worker or froze it for many seconds, as a device
// or a noisy line sent them. Shared by the tests and the reply-check
// benchmark.
namespace hostile {

// A register value of 4 KB of 0xFF bytes (each decodes to U+FFFD).
inline QByteArray register_of_ff()
{
    return "#BM GPR6=" + QByteArray(4096, '\xff') + "*\r\n";
}

// A register value of 10 KB of "A".
inline QByteArray register_of_a()
{
    return "#BM GPR6=" + QByteArray(10 * 1024, 'A') + "*\r\n";
}

// The Wi-Fi module's status answer, padded to about 100 KB by lines of the
// module's scan list between its "Assoc=" and "Auth=" lines.
inline QByteArray wifi_status_100k()
{
    QByteArray scan;
    while (scan.size() < 100 * 1024)
        scan += "SCAN: 06 -71 ab:cd:ef:01:23:45 FIELD-NET\r\n";
    return "#BM ATT=SSID=lab\r\nChan=6\r\nAssoc=OK\r\n" + scan + "Auth=OK\r\nMode=WPA2\r\n<4.41> ";
}

// About 30 KB of a firmware path that a device printed where its
// identification was expected: no ";" anywhere.
inline QByteArray identification_30k()
{
    QByteArray path = "#BM IDN=";
    while (path.size() < 30 * 1024)
        path += "/flash/firmware/4417/";
    return path + "*\r\n";
}

// The SIM presence answer of 183 bytes: "NOT INSERTE" 16 times.
inline QByteArray sim_not_inserte()
{
    return "#BM " + QByteArray("NOT INSERTE").repeated(16) + "*\r\n";
}

// The module status answer with "MDM=" 150 times and no digit.
inline QByteArray mdm_150()
{
    return "#BM " + QByteArray("MDM=").repeated(150) + "*\r\n";
}

} // namespace hostile

#endif // TESTS_DRIVER_HOSTILE_REPLIES_H
