#pragma once

#include <QByteArray>
#include <QList>
#include <QRect>

namespace testsupport {

// The headless platform with these screens (the first is the primary) in place of its one screen
// of 800 x 800, and without the frame it otherwise draws around each window, so that tests of where
// windows go can count in exact pixels. Called before the application is made; the file it writes
// goes when the test program ends.
QByteArray fOffscreenWithScreens(const QList<QRect>& screens);

} // namespace testsupport
