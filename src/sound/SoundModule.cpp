// The program's one use of Qt Multimedia, built as a module that the sound
// player loads the first time a sound plays: Qt Multimedia and the audio
// libraries behind it (PulseAudio, libsndfile and its codecs) then cost the
// monitor's start-up nothing.
#include <QObject>
#include <QSoundEffect>

extern "C" Q_DECL_EXPORT QObject* QuorvelNewSoundEffect(QObject* parent) { return new QSoundEffect(parent); }
