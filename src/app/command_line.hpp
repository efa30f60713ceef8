#pragma once
// Command-line options: thread and drawing switches for this run only (never stored in the profile).
class Settings;

// 1 when the saved window rectangle is to be restored as it is, without fitting it to the desktop.
extern int noAdjustWindow;

// Applies the options among argv[1] .. argv[argc-1] to `settings` and to noAdjustWindow. Options begin
// with "/" or "-"; unknown ones are ignored. Answers the number of arguments that were options.
int parseCommandLine(int argc, char** argv, Settings& settings);
