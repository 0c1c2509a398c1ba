#pragma once
// The URL layer's ports, default credentials and time-outs, read from the
// "URL" group of the program's settings. Nothing here is ever written back:
// the settings file stays the only place a password is kept.

class QSettings;

// A missing or unusable value keeps the layer's own default.
void LoadURLSettings(const QSettings& settings);
