/*
 * Builds a take from captured 16-bit samples and hands it to an output as a WAV image made in
 * memory. Record, Play and Stop move the state, while Poll, called again and again from outside,
 * pulls in new samples during a recording and notices when playback has run out. A take stays in
 * samples_ after a stop, so it can be replayed until the next Record clears it. Time is measured
 * by counting samples, not by a clock.
 */
#include "sound/recorder.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <utility>

#include "platform/encoding.h"

namespace kiv {

namespace {

constexpr int kMaxSeconds = 20;

void PutLE(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

}  // namespace

bool TVoiceOutput::Play(std::string_view wav) {
  // The old sound must end before wav_ is overwritten, since a playing voice still reads those
  // bytes.
  voice_.Stop();
  wav_.assign(wav);
  return voice_.PlayData(wav_);
}

int RecorderMaxAttribute(std::string_view value) {
  std::string text = Trim(value);
  int seconds = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
  if (error == std::errc::result_out_of_range) {
    // A number too large for int still counts as a number: "99999999999" becomes 20 and so ends as
    // 4, and with a minus sign it becomes 2.
    seconds = text.starts_with('-') ? 2 : kMaxSeconds;
  } else if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
    return kRecorderDefaultSeconds;
  }
  // "15" stays 15, "1" is raised to 2, and "50" is cut to 20, which the next line turns into 4.
  // "15s" never gets here because of its trailing letter.
  seconds = std::clamp(seconds, 2, kMaxSeconds);
  return seconds >= kMaxSeconds ? kRecorderDefaultSeconds : seconds;
}

std::string WavImage(const std::vector<std::int16_t>& samples) {
  std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  std::string wav;
  wav.reserve(44 + dataBytes);
  wav += "RIFF";
  // The RIFF size leaves out the first 8 of the 44 header bytes: 100 samples are 200 data bytes,
  // which gives 236 here.
  PutLE(wav, 36 + dataBytes, 4);
  wav += "WAVEfmt ";
  PutLE(wav, 16, 4);
  PutLE(wav, 1, 2);  // PCM
  PutLE(wav, 1, 2);  // mono
  PutLE(wav, kCaptureRate, 4);
  // Bytes per second, then bytes per sample frame, then bits per sample; all three must agree with
  // 16-bit mono.
  PutLE(wav, kCaptureRate * 2, 4);
  PutLE(wav, 2, 2);
  PutLE(wav, 16, 2);
  wav += "data";
  PutLE(wav, dataBytes, 4);
  for (std::int16_t s : samples) PutLE(wav, static_cast<std::uint16_t>(s), 2);
  return wav;
}

TXRecorder::TXRecorder(std::unique_ptr<CaptureDevice> device,
                       std::unique_ptr<TRecordingOutput> output)
    : device_(std::move(device)), output_(std::move(output)) {}

TXRecorder::~TXRecorder() {
  device_->Stop();
  output_->Stop();
}

void TXRecorder::SetMaxSeconds(int seconds) {
  maxSeconds_ = seconds <= 0 || seconds >= kMaxSeconds ? kRecorderDefaultSeconds : seconds;
}

void TXRecorder::RecCommand() {
  if (state_ == TRecorderState::Recording)
    Stop();
  else
    Record();
}

void TXRecorder::PlayCommand() {
  if (state_ == TRecorderState::Playing)
    Stop();
  else
    Play();
}

bool TXRecorder::Record() {
  output_->Stop();
  device_->Stop();
  samples_.clear();
  std::vector<std::int16_t> stale;
  device_->TakeSamples(stale);  // what an earlier take left behind
  std::string error;
  if (!device_->Start(error)) {
    if (!microphoneReported_) {
      // Never reset, so later failures return false without a new notice or log line.
      microphoneReported_ = true;
      noticeDue_ = true;
      std::fprintf(stderr, "kiv626: no microphone (%s)\n", error.c_str());
    }
    state_ = TRecorderState::Idle;
    return false;
  }
  state_ = TRecorderState::Recording;
  return true;
}

void TXRecorder::TakeCaptured() {
  device_->TakeSamples(samples_);
  // At 4 seconds the limit is 176400 samples. Whatever arrived beyond it between two polls is cut,
  // so PositionMs ends at exactly 4000 and Poll sees the maximum reached.
  std::size_t limit = static_cast<std::size_t>(maxSeconds_) * kCaptureRate;
  if (samples_.size() > limit) samples_.resize(limit);
}

void TXRecorder::Play() {
  if (state_ == TRecorderState::Recording) Stop();
  output_->Stop();
  if (samples_.empty() || !output_->Play(WavImage(samples_))) {
    state_ = TRecorderState::Idle;
    return;
  }
  state_ = TRecorderState::Playing;
}

void TXRecorder::Stop() {
  if (state_ == TRecorderState::Recording) {
    // The device stops first and is emptied afterwards, so that samples captured since the last
    // poll still belong to the take.
    device_->Stop();
    TakeCaptured();
  }
  output_->Stop();
  state_ = TRecorderState::Idle;
}

void TXRecorder::Poll() {
  if (state_ == TRecorderState::Recording) {
    TakeCaptured();
    if (PositionMs() >= maxSeconds_ * 1000) Stop();
  } else if (state_ == TRecorderState::Playing && !output_->IsPlaying()) {
    state_ = TRecorderState::Idle;
  }
}

int TXRecorder::PollInterval() const {
  if (state_ == TRecorderState::Recording) return 100;
  if (state_ == TRecorderState::Playing) return 50;
  return 0;
}

int TXRecorder::PositionMs() const {
  return static_cast<int>(static_cast<std::int64_t>(samples_.size()) * 1000 / kCaptureRate);
}

std::string TXRecorder::TakeNotice(std::string_view headline) {
  if (!std::exchange(noticeDue_, false)) return {};
  return std::string(headline);
}

}  // namespace kiv
