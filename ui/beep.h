#pragma once

namespace orvex {

// The platform's message beep. The kind is passed on as the caller gives it;
// this platform has one sound for all of them.
enum class BeepKind { Default = 1, Asterisk = 0x40 };

void messageBeep(BeepKind kind = BeepKind::Default);

// How many beeps were sounded in this run; tests read it.
int beepCount();

} // namespace orvex
