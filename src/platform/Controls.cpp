#include "platform/Controls.h"

#include "platform/WindowWait.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSlider>

namespace platform {

void setTypingLimit(QLineEdit* field, int maxChars) {
    // A validator judges typing only; setText() is not validated, so code may set longer texts.
    const QRegularExpression upTo(QStringLiteral("(.|\\n){0,%1}").arg(maxChars));
    field->setValidator(new QRegularExpressionValidator(upTo, field));
}

QSlider* transparencySlider(QWidget* parent) {
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setObjectName(QStringLiteral("slideTransparency"));
    slider->setRange(10, 100);
    slider->setValue(100);
    slider->setSingleStep(1);
    slider->setPageStep(20);
    slider->setTracking(true);
    return slider;
}

void yieldToFramework() {
    constexpr qint64 kIntervalMs = 40;
    static QElapsedTimer sinceLastStart;
    if (!sinceLastStart.isValid() || sinceLastStart.elapsed() >= kIntervalMs) {
        sinceLastStart.restart();
        // The window paints, but the user's input and a close wait for the loop's end: none may
        // take away what the loop works on (a quit would delete the main window here).
        const HeldWaits held;
        QCoreApplication::processEvents();
    }
}

} // namespace platform
