#pragma once

#include <QColor>
#include <QWidget>

// The framework's drawn shapes: a filled rounded rectangle that holds other controls, and a filled
// oval (the connection lamp).
namespace platform {

class RoundRectangle : public QWidget {
    Q_OBJECT
  public:
    explicit RoundRectangle(QWidget* parent = nullptr);
    QColor FillColor() const { return mFill; }
    void SetFillColor(const QColor& colour);
    void SetOvals(int width, int height);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QColor mFill = Qt::white;
    QColor mBorder = Qt::black;
    int mOvalWidth = 16;
    int mOvalHeight = 16;
};

class Oval : public QWidget {
    Q_OBJECT
  public:
    explicit Oval(QWidget* parent = nullptr);
    QColor FillColor() const { return mFill; }
    void SetFillColor(const QColor& colour);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QColor mFill = Qt::white;
    QColor mBorder = Qt::black;
};

} // namespace platform
