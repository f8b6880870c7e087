#pragma once

#include <QPlainTextEdit>

// A multi-line plain-text field for scripts of any length. A paste puts the clipboard's plain text
// in with one insertion, as one undo step: the framework's own paste first builds the text into a
// document of its own and then copies it over line by line, which stalls the window for a long
// script.
namespace platform {

class ScriptEdit : public QPlainTextEdit {
    Q_OBJECT
  public:
    explicit ScriptEdit(QWidget* parent = nullptr);

  protected:
    void insertFromMimeData(const QMimeData* source) override;
};

} // namespace platform
