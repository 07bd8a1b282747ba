#pragma once

#include "engine/run_snapshot.h"

#include <QFrame>
#include <QVector>

#include <map>
#include <string>

class QCheckBox;

namespace orv::ui {

// The floating "抢救流程清单": one row per checklist item with a read-only
// tick box, the text and the hint under it; ticked rows are marked done. Its
// "收起" hides it; whether it is shown is the game screen's to decide.
class RescueChecklist : public QFrame {
    Q_OBJECT

  public:
    explicit RescueChecklist(QWidget* parent);

    void showTicks(const RunSnapshot& snapshot, const std::map<std::string, bool>& panelFlags);
    // The tick box of an item, by id; null for an unknown id.
    QCheckBox* tick(const std::string& id) const;

  signals:
    void collapseRequested();

  private:
    struct Row {
        std::string id;
        QFrame* frame;
        QCheckBox* box;
    };
    QVector<Row> rows_;
};

}  // namespace orv::ui
