#pragma once
// `quorvel --measure-startup SECONDS`: when main() was entered, when the
// monitor was built and first updated (milliseconds after the kernel started
// the process), the cost of one update, and resident memory then and after
// SECONDS; then the program quits.
namespace quorvel {

class TFormQuorvel;

// Milliseconds since the kernel started this process (before main ran); -1 when unknown.
double MsSinceProcessStart();

// Prints the figures as they come; `atMain` is MsSinceProcessStart() at the top of main().
void MeasureStartup(TFormQuorvel& monitor, double atMain, int seconds);

}  // namespace quorvel
