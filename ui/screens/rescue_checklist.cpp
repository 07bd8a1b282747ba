/*
 * Builds a framed checklist with one row per checklistItems entry, each a read-only tick box
 * beside its wrapped text and hint. showTicks recomputes every tick from a run snapshot and panel
 * flags through checklistTicked, and tick finds a row's box by item id. The collapse button only
 * re-emits collapseRequested.
 */
#include "ui/screens/rescue_checklist.h"

#include "ui/screens/page_parts.h"
#include "ui/screens/run_guides.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace orv::ui {

RescueChecklist::RescueChecklist(QWidget* parent) : QFrame(parent) {
    setObjectName("sopBox");
    setAccessibleName(QStringLiteral("抢救流程清单"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 8, 10, 8);
    column->setSpacing(4);

    auto* head = new QHBoxLayout();
    head->addWidget(makeLabel(QStringLiteral("抢救流程清单"), "sopTitle", this));
    head->addStretch(1);
    auto* collapse = makeButton(QStringLiteral("收起"), "sopCollapse", this);
    head->addWidget(collapse);
    column->addLayout(head);

    for (const ChecklistItem& item : checklistItems()) {
        auto* frame = new QFrame(this);
        frame->setObjectName("sopRow");
        auto* row = new QHBoxLayout(frame);
        row->setContentsMargins(0, 2, 0, 2);
        row->setSpacing(6);
        auto* box = new QCheckBox(frame);
        box->setObjectName("sopTick");
        box->setProperty("item", qtext(item.id));
        // Read-only: the run ticks it, the learner cannot.
        box->setAttribute(Qt::WA_TransparentForMouseEvents);
        // With no focus as well, keyboard users can neither tab to the box nor toggle it.
        box->setFocusPolicy(Qt::NoFocus);
        box->setAccessibleName(qtext(item.text));
        row->addWidget(box, 0, Qt::AlignTop);
        auto* texts = new QVBoxLayout();
        texts->setSpacing(1);
        auto* text = makeLabel(qtext(item.text), "sopText", frame);
        text->setWordWrap(true);
        auto* hint = makeLabel(qtext(item.hint), "sopHint", frame);
        hint->setWordWrap(true);
        texts->addWidget(text);
        texts->addWidget(hint);
        row->addLayout(texts, 1);
        column->addWidget(frame);
        // rows_ keeps checklist order and owns nothing; the frame and box belong to this widget's
        // child tree.
        rows_.append({std::string(item.id), frame, box});
    }
    connect(collapse, &QPushButton::clicked, this, &RescueChecklist::collapseRequested);
}

void RescueChecklist::showTicks(const RunSnapshot& snapshot, const std::map<std::string, bool>& panelFlags) {
    for (const Row& row : rows_) {
        const bool done = checklistTicked(row.id, snapshot, panelFlags);
        // Unchanged rows are skipped, so style marks are rewritten only when a tick flips.
        if (row.box->isChecked() == done) continue;
        row.box->setChecked(done);
        setStyleMark(row.frame, "done", done);
        // Every label in the row, both text and hint, gets the same done mark as the frame.
        for (QLabel* label : row.frame->findChildren<QLabel*>())
            setStyleMark(label, "done", done);
    }
}

QCheckBox* RescueChecklist::tick(const std::string& id) const {
    for (const Row& row : rows_)
        if (row.id == id) return row.box;
    // An unknown id gives null.
    return nullptr;
}

}  // namespace orv::ui
