#pragma once
// Test support: the program's settings file, as the dialogs use it.

#include <QFile>
#include <QSettings>

#include <string>

inline QSettings ProgramSettings()
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, "Norvane", "Calyxor");
}

inline std::string SettingsFileText()
{
    QFile file(ProgramSettings().fileName());
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}
