#include "characters/SoundOutput.h"

#include <QLoggingCategory>
#include <QString>
#include <QtGlobal>
#include <atomic>
#include <cstdio>
#include <dlfcn.h>

namespace {

// snd_lib_error_handler_t
void QuietAlsaLog(const char*, int, const char*, int, const char*, ...)
{
}

QtMessageHandler g_nextHandler = nullptr;

// Qt Multimedia's PulseAudio code warns without a category when there is no sound server.
void FilterSoundWarnings(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtWarningMsg && text.startsWith(QLatin1String("PulseAudioService:")))
        return;
    if (g_nextHandler)
        g_nextHandler(type, context, text);
}

} // namespace

void QuietSoundLibraries()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    QuietAlsa();
    // Rules from QT_LOGGING_RULES or the logging config still win, for a developer.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.multimedia*.warning=false\n"
                                                    "qt.multimedia*.info=false"));
    g_nextHandler = qInstallMessageHandler(&FilterSoundWarnings);
}

void QuietAlsa()
{
    // ALSA comes in with fluidsynth's driver; it is looked up rather than linked, and only
    // when it is already there.
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_NOLOAD);
    if (!alsa)
        return;
    using AlsaHandler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(AlsaHandler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
        set(&QuietAlsaLog);
    dlclose(alsa); // drops only the reference taken here
}

void NoteNoSoundOutput()
{
    static std::atomic<bool> said{false};
    if (said.exchange(true))
        return;
    std::fputs("Vantrell: no sound output found; music and voices are silent.\n", stderr);
}
