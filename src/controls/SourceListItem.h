#pragma once

#include "controls/SourceListRow.h"

#include <QImage>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <cstdint>

class SourceList;

// A selectable leaf row with an icon, a caption and a tag its owner attaches. Made by the list's and
// the titles' and folders' AddItem.
class SourceListItem : public SourceListRow {
  public:
    SourceListItem() = default;

    SourceList* container() const;
    void setContainer(SourceList* list);
    // The item's own icon, or the list's default item icon.
    QImage icon() const;
    void setIcon(const QImage& icon);
    SourceListRowPtr parent() const;
    void setParent(const SourceListRowPtr& parent);
    QVariant rowTag() const;
    void setRowTag(const QVariant& tag);
    QString text() const;
    void setText(const QString& text);
    // Whether every title and folder above it is open.
    bool visible() const;
    void setVisible(bool visible);
    bool selected() const;
    void setSelected(bool selected);
    int32_t indentLevel() const;
    void setIndentLevel(int32_t level);

    // Where the list's last paint put the row's top edge; -1 when it did not draw it.
    int32_t rowTop = 0;

  private:
    QPointer<SourceList> mContainer;
    QImage mIcon;
    std::weak_ptr<SourceListRow> mParent;
    QVariant mRowtag;
    QString mText;
    bool mVisible = false;
    bool mSelected = false;
};
