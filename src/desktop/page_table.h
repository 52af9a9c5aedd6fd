// A table that shows a long list from the one page of it that is at hand.
#pragma once

#include <QElapsedTimer>
#include <QTableView>
#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/view.h"

namespace rqau::desktop {

class PageTable : public QTableView {
public:
    PageTable(std::vector<ui::ColumnView> columns, int lines);

    void set_page(std::shared_ptr<const ui::PageView> page);
    // The row around which a new page is needed for what is on the screen, or -1.
    int wanted_centre() const;
    QSize sizeHint() const override;

    // What the user has typed into the table, since he last paused.
    std::function<void(const QString&)> on_typed;

private:
    class Model;

    void keyboardSearch(const QString& text) override;
    void keyPressEvent(QKeyEvent* event) override;
    void scrollTo(const QModelIndex& index, ScrollHint hint) override;
    void widen_columns(const ui::PageView& page);

    Model* model_;
    int lines_;
    std::vector<int> fitted_widths_;
    QString typed_;
    QElapsedTimer since_typed_;
};

}  // namespace rqau::desktop
