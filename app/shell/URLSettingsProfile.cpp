/*
 * Reads the URL group's numbers and texts from QSettings straight into the URL layer's static
 * defaults. Each value is written only when the stored one passes its check, so a missing or bad
 * entry leaves the current value.
 */
#include "app/shell/URLSettingsProfile.h"

#include "import/url/CURLFTPProto.h"
#include "import/url/CURLHttpProto.h"
#include "import/url/CURLRefProto.h"
#include "import/url/URLSettings.h"
#include "import/url/URLText.h"

#include <QSettings>

#include <string>

namespace {

void ReadNumber(const QSettings& settings, const char* key, int minimum, int maximum, int& value)
{
    bool ok = false;
    // trimmed() lets " 8080 " count; toInt fails on empty or non-numeric text, leaving value as it
    // was.
    const int stored = settings.value(QString("URL/") + key).toString().trimmed().toInt(&ok);
    if (ok && stored >= minimum && stored <= maximum)
        value = stored;
}

// A text with a line break could end a request line and start another.
void ReadText(const QSettings& settings, const char* key, std::string& value)
{
    const QVariant stored = settings.value(QString("URL/") + key);
    if (!stored.isValid())
        return;
    // An unquoted comma makes the INI reader split the value.
    const QString joined =
        stored.typeId() == QMetaType::QStringList ? stored.toStringList().join(',') : stored.toString();
    const std::string text = joined.toStdString();
    // Any control character refuses the whole text, not only a line break.
    if (!URLText::HasControlCharacters(text))
        value = text;
}

} // namespace

void LoadURLSettings(const QSettings& settings)
{
    constexpr int maxPort = 65535;
    // One hour in milliseconds, 3,600,000, well within int.
    constexpr int maxTimeoutMs = 3600 * 1000;
    ReadNumber(settings, "DEFAULT_HTTP_PORT", 1, maxPort, CURLHttpProto::DEFAULT_HTTP_PORT);
    ReadText(settings, "DEFAULT_USER", CURLHttpProto::DEFAULT_USER);
    ReadText(settings, "DEFAULT_PASSWORD", CURLHttpProto::DEFAULT_PASSWORD);
    ReadNumber(settings, "FTP_PORT", 1, maxPort, CURLFTPProto::FTP_PORT);
    ReadText(settings, "ANON_USER", CURLFTPProto::ANON_USER);
    ReadText(settings, "ANON_PASS", CURLFTPProto::ANON_PASS);
    ReadNumber(settings, "REFLECTOR_PORT", 1, maxPort, CURLRefProto::REFLECTOR_PORT);
    // A zero timeout is refused, along with anything above an hour.
    ReadNumber(settings, "CONNECT_TIMEOUT_MS", 1, maxTimeoutMs, URLSettings::connectTimeoutMs);
    ReadNumber(settings, "SILENCE_TIMEOUT_MS", 1, maxTimeoutMs, URLSettings::silenceTimeoutMs);
}
