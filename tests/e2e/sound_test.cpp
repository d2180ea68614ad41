// Sound end to end: the client mixes through OpenAL Soft's wave writer and
// plays music through SDL's disk driver; the test reads both files after
// the client quits. Tones of different pitch are made here.
#include <gtest/gtest.h>

#include <string>

#include "audio/ogg_writer.hpp"
#include "audio/wave_writer.hpp"
#include "e2e/client_test.hpp"
#include "e2e/no_leak_check.hpp"
#include "e2e/sound_output.hpp"

namespace zy::e2e {
namespace {

// Onset uses this RMS threshold (on the 0..1 scale Rms returns) to find where an effect starts,
// and the tests require at least this level while a tone plays.
constexpr double kSoundLoud = 0.02;     // RMS where a sound plays
// Ten times below kSoundLoud, so a sound that is still fading or has only partly stopped fails the
// silence checks.
constexpr double kSoundSilent = 0.002;  // RMS of silence (dither and rounding only)

// Run options hold file contents as strings, so the generated tone bytes are copied into one byte
// for byte.
std::string SoundBytes(const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); }

class SoundTest : public ClientTest {
 protected:
  // alsoft.conf sets stereo int16 at 44100 Hz, the same as RecordedAudio's defaults. The fmt chunk
  // of effects.wav sets channels and rate anyway. SDL's disk output in music.raw has no header, so
  // it is read with those defaults.
  ClientRunOptions Options() {
    ClientRunOptions options;
    options.files["alsoft.conf"] =
        "[general]\nchannels = stereo\nsample-type = int16\nfrequency = 44100\nhrtf = false\n"
        "[wave]\nfile = "
        "effects.wav\n";
    options.environment["ALSOFT_DRIVERS"] = "wave";
    options.environment["ALSOFT_CONF"] = "{run}/alsoft.conf";
    options.environment["SDL_AUDIODRIVER"] = "disk";
    options.environment["SDL_DISKAUDIOFILE"] = "{run}/music.raw";
    // The first argument is the pitch later checked by Pitch: low.wav near 440 Hz, high.wav an
    // octave up near 880 Hz.
    options.files["Sounds/low.wav"] = SoundBytes(test::ToneWave(440, 22050, 0.5, 1));
    options.files["Sounds/high.wav"] = SoundBytes(test::ToneWave(880, 22050, 0.5, 1));
    return options;
  }
  RecordedAudio Effects() { return ReadRecordedWave(m_run.folder / "effects.wav"); }

  // These clients draw, and OpenAL Soft's and SDL's audio threads run in them.
  ScopedNoLeakCheck m_noLeakCheck;
};

// The effect is played at 1000 ms, so the onset must come after 0.3 s. Margins of 50 ms around the
// onset keep the fade edges out of the silent and loud windows. From 0.6 s after the onset to the
// end, the output must be silent again.
TEST_F(SoundTest, AnEffectPlaysForItsLengthThenSilence) {
  Run("InstallOpenAlFromBin()\n"
      "Load3DSound(low.wav,0)\n"
      "@1000 Play3DSound(low.wav,0)\n"
      "@3000 QuitApp()\n",
      Options());
  const RecordedAudio audio = Effects();
  ASSERT_GT(audio.Seconds(), 2.0) << m_run.log;
  const double onset = audio.Onset(kSoundLoud);
  ASSERT_GT(onset, 0.3) << m_run.log;
  EXPECT_LT(audio.Rms(0.0, onset - 0.05), kSoundSilent);
  EXPECT_GT(audio.Rms(onset + 0.05, onset + 0.45), kSoundLoud);
  // Pitch counts sign changes and halves them. A 440 Hz tone crosses zero about 880 times a
  // second, so over 0.4 s it gives about 352 crossings, 176 cycles, 440 Hz.
  EXPECT_NEAR(audio.Pitch(onset + 0.05, onset + 0.45), 440.0, 30.0);
  EXPECT_LT(audio.Rms(onset + 0.6, audio.Seconds()), kSoundSilent);
}

// Effects are turned off 500 ms before the play command, so the whole recording must stay below
// kSoundSilent.
TEST_F(SoundTest, NothingPlaysAfterEffectsAreTurnedOff) {
  Run("InstallOpenAlFromBin()\n"
      "Load3DSound(low.wav,0)\n"
      "@500 ToggleSoundEffects(false)\n"
      "@1000 Play3DSound(low.wav,0)\n"
      "@2500 QuitApp()\n",
      Options());
  const RecordedAudio audio = Effects();
  ASSERT_GT(audio.Seconds(), 1.5) << m_run.log;
  EXPECT_LT(audio.Rms(0.0, audio.Seconds()), kSoundSilent);
}

TEST_F(SoundTest, PositionsPanLeftAndRight) {
  Run("InstallOpenAlFromBin()\n"
      "Load3DSound(low.wav,0) Load3DSound(high.wav,0)\n"
      "@700 Play3DSound(low.wav,0,-20,0,0,1000)\n"
      "@1700 Play3DSound(high.wav,0,20,0,0,1000)\n"
      "@3000 QuitApp()\n",
      Options());
  const RecordedAudio audio = Effects();
  // This uses a lower threshold than kSoundLoud. The second search starts 0.7 s after the first
  // onset so that it cannot find the first tone again.
  const double left = audio.Onset(0.005);
  ASSERT_GT(left, 0.0) << m_run.log;
  const double right = audio.Onset(0.005, left + 0.7);
  ASSERT_GT(right, 0.0) << m_run.log;
  EXPECT_NEAR(audio.Pitch(left + 0.05, left + 0.45), 440.0, 30.0);
  // The tolerance is doubled along with the pitch, because zero-crossing error grows with
  // frequency.
  EXPECT_NEAR(audio.Pitch(right + 0.05, right + 0.45), 880.0, 60.0);
  // The tone at -20 must be 1.5 times louder in channel 0 than in channel 1, and the tone at +20
  // the reverse.
  EXPECT_GT(audio.Rms(left + 0.05, left + 0.45, 0), 1.5 * audio.Rms(left + 0.05, left + 0.45, 1));
  EXPECT_GT(audio.Rms(right + 0.05, right + 0.45, 1),
            1.5 * audio.Rms(right + 0.05, right + 0.45, 0));
}

TEST_F(SoundTest, AStreamFadesInThenOutAfterStopOgg) {
  ClientRunOptions options = Options();
  options.files["Sounds/song.ogg"] = SoundBytes(test::ToneOgg(660, 22050, 3.0, 2));
  Run("InstallOpenAlFromBin()\n"
      "@300 StreamOgg(song.ogg,1)\n"
      "@4300 StopOgg()\n"
      "@9000 QuitApp()\n",
      options);
  const RecordedAudio audio = Effects();
  ASSERT_GT(audio.Seconds(), 8.0) << m_run.log;
  // A 0.001 threshold catches the quiet start of the fade-in. The early RMS must then be under
  // half the level measured 2.3 to 3.0 s in.
  const double onset = audio.Onset(0.001);
  ASSERT_GT(onset, 0.0) << m_run.log;
  const double early = audio.Rms(onset, onset + 0.4);
  const double full = audio.Rms(onset + 2.3, onset + 3.0);
  EXPECT_GT(full, kSoundLoud);
  EXPECT_LT(early, 0.5 * full);
  // StopOgg about four seconds after the start: down over two seconds, then silence.
  EXPECT_LT(audio.Rms(onset + 5.0, onset + 5.5), 0.8 * full);
  // StopOgg at 4300 ms is 4.0 s after the stream began at 300 ms. From 7.2 s after the onset,
  // nothing may remain.
  EXPECT_LT(audio.Rms(onset + 7.2, audio.Seconds()), kSoundSilent);
}

TEST_F(SoundTest, MusicFilePlaysStopsAndRefusesPathsOutside) {
  ClientRunOptions options = Options();
  options.files["Sounds/theme.wav"] = SoundBytes(test::ToneWave(330, 22050, 1.0, 2));
  Run("PlayMusicFile(..\\x.wav)\n"
      "PlayMusicFile(/etc/passwd)\n"
      "PlayMusicFile(theme.wav)\n"
      "@2000 StopMusicFile()\n"
      "@3500 QuitApp()\n",
      options);
  EXPECT_TRUE(
      m_run.HasLine("PlayMusicFile refused the file name (a path below the sounds "
                    "folder):..\\x.wav"))
      << m_run.log;
  EXPECT_TRUE(
      m_run.HasLine("PlayMusicFile refused the file name (a path below the sounds "
                    "folder):/etc/passwd"))
      << m_run.log;
  // The raw file has no header, so the defaults of 2 channels at 44100 Hz apply here.
  const RecordedAudio audio = ReadRawStereo16(m_run.folder / "music.raw");
  ASSERT_GT(audio.Seconds(), 2.5) << m_run.log;
  const double onset = audio.Onset(kSoundLoud);
  // This is GE rather than GT because music may already be loud in the first window, where Onset
  // returns 0. Onset returns -1 only when no window passes.
  ASSERT_GE(onset, 0.0) << m_run.log;
  EXPECT_GT(audio.Rms(onset + 0.1, onset + 1.5), kSoundLoud);  // looping past its one second
  EXPECT_NEAR(audio.Pitch(onset + 0.1, onset + 0.9), 330.0, 30.0);
  EXPECT_LT(audio.Rms(onset + 2.3, audio.Seconds()), kSoundSilent);
}

TEST_F(SoundTest, TheLoaderLoadsSoundsOnceOpenAlIsInstalled) {
  Run("InstallOpenAlFromBin()\n"
      "LoadAsychronous(,Play3DSound(low.wav,0) Log(batch done) QuitApp(),low.wav,missing.ogg)\n",
      Options());
  EXPECT_TRUE(m_run.HasLine("batch done")) << m_run.log;
  EXPECT_TRUE(m_run.HasLine("LWR_INVALIDFILENAME :Sounds\\missing.ogg")) << m_run.log;
  EXPECT_FALSE(m_run.HasLine("LWR_INVALIDFILENAME :Sounds\\low.wav")) << m_run.log;
  EXPECT_FALSE(m_run.HasLine("Play3DSound failed to load:low.wav")) << m_run.log;
}

TEST_F(SoundTest, WithoutOpenAlEverySoundCommandFailsQuietly) {
  ClientRunOptions options = Options();
  options.environment["ZY_OPENAL_LIBRARY"] = "libzy-no-such-openal.so.1";
  const std::string commands =
      "Load3DSound(low.wav,10)\nPlay3DSound(low.wav,0)\nToggleSoundEffects(0)\n"
      "StreamOgg(song.ogg,1)\nSetOggStreamVolume(0.5)\nStopOgg()\nEnableDisableMusic(1)\n"
      "PlayMusicFile(none.ogg)\nStopMusicFile()\nDisableMusic()\nEnableMusic()\n"
      "ToggleMusicOnOff()\n";
  // Each command runs both before and after the failed install, so neither order may crash. The
  // checks below only need the listed lines to appear at least once.
  Run(commands + "InstallOpenAlFromBin()\n" + commands + "QuitApp()\n", options);
  EXPECT_TRUE(m_run.HasLine("OPENAL ERROR:Failed to LoadLibrary libzy-no-such-openal.so.1"))
      << m_run.log;
  EXPECT_TRUE(m_run.HasLine("ProcessPendingCommands Load3DSound openAL is not initialized: 2"));
  EXPECT_TRUE(m_run.HasLine("Play3DSound openAL is not initialized:"));
  EXPECT_TRUE(
      m_run.HasLine("ProcessPendingCommands-CMD_ToggleSoundEffects openAL is not initialized:"));
  EXPECT_TRUE(m_run.HasLine("StreamOgg because openAL was not initialized:"));
  EXPECT_TRUE(m_run.HasLine("ProcessPendingCommands Load3DSound failed to load:low.wav"));
  EXPECT_TRUE(m_run.HasLine("Play3DSound failed to load:low.wav"));
}

}  // namespace
}  // namespace zy::e2e
