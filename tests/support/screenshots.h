#pragma once

#include <QDir>
#include <QString>
#include <QWidget>

namespace dv::test {

// Pictures of screens, for a look at their layout with realistic data: the screen
// tests save them when DV_SCREENSHOT_DIR names a folder, and skip them otherwise.

// The folder asked for, or an empty text.
inline QString screenshotFolder()
{
    return qEnvironmentVariable("DV_SCREENSHOT_DIR");
}

// Saves a picture of `screen` as <name>.png in the folder asked for; true when saved.
inline bool saveScreenshot(QWidget& screen, const QString& name)
{
    const QString folder = screenshotFolder();
    return !folder.isEmpty() && QDir().mkpath(folder) &&
           screen.grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

} // namespace dv::test
