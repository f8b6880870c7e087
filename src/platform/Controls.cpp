#include "platform/Controls.h"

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


} // namespace platform
