/*
 * Turns the program's voice calls into clip file names for one engine, which is built on first use
 * and kept in a function-local static. The speaking calls ask VoicesOn first; it only looks for an
 * engine, so with voices off they return without building one. After ShutdownVoices the next call
 * that needs an engine builds a fresh one.
 */
#include "characters/Voices.h"

#include <QCoreApplication>
#include <memory>

#include "characters/QtWaveDevice.h"
#include "characters/VoiceClips.h"
#include "characters/VoiceEngine.h"
#include "net/QueuePump.h"

namespace {

// Members are destroyed in reverse order, so the engine, which keeps a reference to the device,
// goes before the device.
struct VoiceParts
{
    std::unique_ptr<CQtWaveDevice> ownDevice;
    std::unique_ptr<CVoiceEngine> engine;
};

VoiceParts& Parts()
{
    static VoiceParts parts;
    return parts;
}

IWaveDevice* g_testDevice = nullptr;

void ShutdownAtExit()
{
    ShutdownVoices();
}

} // namespace

CVoiceEngine& VoiceEngine()
{
    VoiceParts& p = Parts();
    if (!p.engine) {
        IWaveDevice* device = g_testDevice;
        if (!device) {
            p.ownDevice = std::make_unique<CQtWaveDevice>();
            device = p.ownDevice.get();
        }
        p.engine = std::make_unique<CVoiceEngine>(g_voiceQueue, *device);
        // The voice thread must have ended before the application object is gone.
        static bool registered = false;
        // The flag outlives the engine, so a rebuilt one does not register the routine again.
        // Without an application object nothing is registered, and the next engine built tries
        // again.
        if (!registered && QCoreApplication::instance()) {
            qAddPostRoutine(&ShutdownAtExit);
            registered = true;
        }
    }
    return *p.engine;
}

void StartVoices(const QString& folder)
{
    VoiceEngine().StartVoices(folder.toStdString());
}

bool VoicesOn()
{
    return Parts().engine && Parts().engine->VoicesOn();
}

void QueueVoiceClip(const char* baseName)
{
    if (!VoicesOn() || !baseName)
        return;
    VoiceEngine().QueueFile(PhraseClipFile(baseName));
}

void SpeakNumberPhrase(const char* baseName, int number, int numberOnly)
{
    if (!VoicesOn() || !baseName)
        return;
    for (const std::string& file : NumberPhraseClipFiles(baseName, number, numberOnly != 0))
        VoiceEngine().QueueFile(file);
}

void QueueNumberClip(int character, int number)
{
    if (!VoicesOn())
        return;
    VoiceEngine().QueueFile(CountClipFile(character, number));
}

void HoldVoices()
{
    if (VoicesOn())
        VoiceEngine().Hold();
}

void QueueVoicePeek()
{
    if (VoicesOn())
        VoiceEngine().QueuePeek();
}

void QueueVoiceNoPeek()
{
    // Not guarded by VoicesOn, because a HOLD wait must end even with voices off.
    VoiceEngine().QueueNoPeek();
}

void ShutdownVoices()
{
    VoiceParts& p = Parts();
    if (p.engine)
        p.engine->Shutdown();
    p.engine.reset();
    p.ownDevice.reset();
    g_testDevice = nullptr;
}

void UseWaveDeviceForTests(IWaveDevice* device)
{
    VoiceParts& p = Parts();
    if (p.engine) {
        p.engine->Shutdown();
        p.engine.reset();
        p.ownDevice.reset();
    }
    g_testDevice = device;
}
