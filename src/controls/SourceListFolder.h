#pragma once

#include "controls/SourceListRow.h"

#include <QImage>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <cstdint>

class Polygon;
class SourceList;

// A row with a disclosure triangle, an icon and a caption that opens to show the folders and
// items it holds; it can be selected.
class SourceListFolder : public SourceListRow {
  public:
    // Title-cases the caption. Does not add the folder anywhere.
    SourceListFolder(SourceList* list, const QString& text, const QImage& icon = QImage(),
                     const QVariant& tag = QVariant());

    void AddFolder(const std::shared_ptr<SourceListFolder>& folder);
    void AddItem(const QString& text, const QImage& icon, const QVariant& tag);
    SourceListRowPtr Child(int32_t i) const;
    // Accepted and ignored.
    void InsertFolder(const QString& text, int32_t first, int32_t second, bool flag);
    void InsertItem(const QString& text, int32_t index, const QImage& icon, const QVariant& tag);
    int32_t ListCount() const;
    // The children themselves, not a copy.
    SourceListRows& Rows();

    SourceList* container() const;
    void setContainer(SourceList* list);
    QString text() const;
    void setText(const QString& text);
    // The folder's own icon, or the list's default folder icon.
    QImage icon() const;
    void setIcon(const QImage& icon);
    QVariant rowTag() const;
    void setRowTag(const QVariant& tag);
    bool expanded() const;
    void setExpanded(bool expanded);
    // Whether every title and folder above it is open.
    bool visible() const;
    void setVisible(bool visible);
    SourceListRowPtr parent() const;
    void setParent(const SourceListRowPtr& parent);
    bool selected() const;
    void setSelected(bool selected);
    int32_t indentLevel() const;
    void setIndentLevel(int32_t level);
    int32_t rowTop() const;
    void setRowTop(int32_t top);

    // The triangle the list last drew for the folder (empty until then).
    std::shared_ptr<Polygon> DisclosureArrow;

  private:
    QPointer<SourceList> mContainer;
    SourceListRows items;
    QString mText;
    QImage mIcon;
    QVariant mRowtag;
    bool mExpanded = false;
    bool mVisible = false;
    std::weak_ptr<SourceListRow> mParent;
    bool mSelected = false;
    int32_t mRowtop = 0;
};
