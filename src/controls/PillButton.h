#pragma once

#include <QFont>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QStringList>
#include <QVariant>
#include <QWidget>

class QAction;
class QMenu;

// The program's push button: a pill drawn from the skin pictures of PillSkins, with its caption and a
// light shadow under it. A press and release inside raises ButtonAction while the button is still
// drawn pressed, so the button stays pressed until the window's action has returned. With hasMenu, a
// press pops up a menu of the button's rows instead and hands the chosen item over with MenuAction.
// The button never takes the keyboard focus.
class PillButton : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kHeight = 18;

    explicit PillButton(QWidget* parent = nullptr);

    // Writing these stores the value; it shows at the next paint.
    QString caption() const { return mCaption; }
    void setCaption(const QString& text) { mCaption = text; }
    bool hasMenu() const { return mHasmenu; }
    void setHasMenu(bool value) { mHasmenu = value; }

    // Where the menu pops up, in screen coordinates; both 0 means at the mouse.
    int menuX = 0;
    int menuY = 0;

    // The menu's rows. An index names a row from 0 to ListCount(); any other index does nothing, and a
    // read then gives an empty text, a null picture or an empty tag.
    void AddRow(const QString& text, const QPixmap& icon = {}, const QVariant& tag = {});
    void InsertRow(int index, const QString& text, const QPixmap& icon = {}, const QVariant& tag = {});
    void AddDivider();
    void InsertDivider(int index);
    QString List(int index) const;
    void List(int index, const QString& text);
    // The index of the last row: -1 without rows.
    int ListCount() const;
    void RemoveRow(int index);
    QPixmap Icon(int index) const;
    void Icon(int index, const QPixmap& icon);
    QVariant RowTag(int index) const;
    void RowTag(int index, const QVariant& tag);

    // 0 for the normal look, 1 for the pressed look.
    int state() const { return mState; }

    // The button's face as the next paint draws it, transparent where the pill leaves out what lies
    // under the button; a null image for a button without width or height.
    QImage renderButton() const;

    // The caption's font: the platform's small system font.
    static QFont captionFont();

  Q_SIGNALS:
    void Open();
    void ButtonAction();
    void MenuAction(QAction* item);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

    // Shows the menu at a point of the screen, waits for the user and returns the chosen item, or
    // nullptr when the menu was dismissed.
    virtual QAction* popUpMenu(QMenu& menu, const QPoint& globalPos);

  private:
    bool isRow(int index) const;
    bool isInside(const QPointF& pos) const;
    void renderCaption(QPainter& g, int width, int height) const;
    void Menu(QMenu& menu) const;
    void pressForMenu(const QPoint& mouseGlobal);
    void showLook(int look);

    QString mCaption;
    int mState = 0;
    bool mHasmenu = false;
    QStringList mList;
    QList<QPixmap> mIcon;
    QList<QVariant> mTag;
    bool Dragging = false;
    // A plain press is being followed: moves and the release belong to it.
    bool mTracking = false;
    bool mOpened = false;
};
