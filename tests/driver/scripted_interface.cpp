/*
 * Implements the scripted transport. script() queues answers, talk() and read() each take one
 * through next(), and talk() and write() log what the probe sent, all under one mutex. open()
 * clears the aborted flag that abort() sets.
 */
#include "scripted_interface.h"

#include <chrono>

void ScriptedInterface::script(const QString &text, int pause_ms)
{
    std::lock_guard<std::mutex> guard(lock);
    answers.push_back({text, pause_ms});
}

QList<ScriptedInterface::Exchange> ScriptedInterface::talks() const
{
    std::lock_guard<std::mutex> guard(lock);
    return talk_log;
}

QStringList ScriptedInterface::writes() const
{
    std::lock_guard<std::mutex> guard(lock);
    return write_log;
}

bool ScriptedInterface::open(QIODevice::OpenMode)
{
    {
        std::lock_guard<std::mutex> guard(lock);
        aborted = false;
    }
    ++open_count;
    // open_result lets a test make opening fail; is_open() then reports false.
    opened = open_result.load();
    return opened;
}

void ScriptedInterface::close()
{
    ++close_count;
    opened = false;
}

void ScriptedInterface::abort()
{
    {
        std::lock_guard<std::mutex> guard(lock);
        aborted = true;
    }
    aborted_changed.notify_all();
}

QString ScriptedInterface::next(int silence_ms)
{
    std::unique_lock<std::mutex> guard(lock);
    // With the script empty, the answer is empty text after silence_ms: 0 for talk(),
    // read_silence_ms for read().
    Answer answer{QString(), silence_ms};
    if (!answers.empty()) {
        answer = answers.front();
        answers.pop_front();
    }
    // Returns empty at once if already aborted, or as soon as abort() arrives during the pause.
    if (aborted_changed.wait_for(guard, std::chrono::milliseconds(answer.pause_ms), [this] { return aborted; }))
        return QString();
    return answer.text;
}

QString ScriptedInterface::talk(const QString &command, const QString &prefix, const QString &suffix,
                                QString &matched, const QString &)
{
    {
        std::lock_guard<std::mutex> guard(lock);
        talk_log.append({command, prefix, suffix});
    }
    const QString text = next(0);
    // matched is left untouched when the answer is empty.
    if (!text.isEmpty())
        matched = text;
    return text;
}

QString ScriptedInterface::read()
{
    return next(read_silence_ms);
}

void ScriptedInterface::write(const QString &text)
{
    std::lock_guard<std::mutex> guard(lock);
    write_log.append(text);
}

void ScriptedInterface::write(const QByteArray &bytes)
{
    std::lock_guard<std::mutex> guard(lock);
    // Bytes are logged as hex, so write(QByteArray("\x01A")) records "0141".
    write_log.append(QString::fromLatin1(bytes.toHex()));
}
