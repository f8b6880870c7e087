#include "platform/Controls.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace platform {

void setTypingLimit(QLineEdit* field, int maxChars) {
    // A validator judges typing only; setText() is not validated, so code may set longer texts.
    const QRegularExpression upTo(QStringLiteral("(.|\\n){0,%1}").arg(maxChars));
    field->setValidator(new QRegularExpressionValidator(upTo, field));
}

void yieldToFramework() {
    constexpr qint64 kIntervalMs = 40;
    static QElapsedTimer sinceLastStart;
    if (!sinceLastStart.isValid() || sinceLastStart.elapsed() >= kIntervalMs) {
        sinceLastStart.restart();
        QCoreApplication::processEvents();
    }
}

} // namespace platform
