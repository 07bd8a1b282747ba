#include "ui/screens/post_care_panel.h"

#include "content/post_care.h"
#include "ui/app_shell.h"
#include "ui/screens/page_parts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace orv::ui {

namespace {

// The room of the tick box left of an item's text, which its hint lines up with.
constexpr int kHintIndent = 24;

}  // namespace

PostCarePanel::PostCarePanel(AppShell& shell, assessment::PostCarePanelKind kind, QWidget* parent)
    : QScrollArea(parent), shell_(shell), kind_(kind) {
    setObjectName("postCareBox");
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    content_ = new QWidget();
    content_->setObjectName("postCareContent");
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(14, 10, 14, 12);
    column->setSpacing(8);
    // Every text but the family answers stays on one line: the card is always
    // wide enough for them, and wrapped labels are what costs when the card
    // is built.
    const bool care = kind == assessment::PostCarePanelKind::Care;
    auto* heading = makeLabel(qtext(care ? content::kPostCareHeading : content::kDeathHeading),
                              "postCareHeading", content_);
    column->addWidget(heading);
    if (care) {
        buildChecklist(column);
    } else {
        buildDeathExercise(column);
    }
    setWidget(content_);
    // The box's faint background shows through the scrolling parts.
    viewport()->setAutoFillBackground(false);
    content_->setAutoFillBackground(false);
    setAccessibleName(heading->text());
}

void PostCarePanel::buildChecklist(QVBoxLayout* column) {
    auto* intro = makeLabel(qtext(content::kPostCareIntro), "postCareIntro", content_);
    column->addWidget(intro);
    for (const content::PostCareItem& item : content::postCareItems()) {
        // A layout, not a widget, holds each row: every widget costs its
        // share of styling when the card is built.
        auto* stack = new QVBoxLayout();
        stack->setSpacing(1);
        auto* box = new QCheckBox(qtext(item.text), content_);
        box->setObjectName("postCareItem");
        box->setProperty("item", qtext(item.id));
        box->setCursor(Qt::PointingHandCursor);
        box->setAccessibleName(box->text());
        box->setAccessibleDescription(qtext(item.hint));
        stack->addWidget(box, 0, Qt::AlignLeft);
        auto* hint = makeLabel(qtext(item.hint), "postCareHint", content_);
        hint->setContentsMargins(kHintIndent, 0, 0, 0);
        // The hint belongs to its item: a click on it ticks the item too.
        hint->setProperty("item", box->property("item"));
        hint->setCursor(Qt::PointingHandCursor);
        hint->installEventFilter(this);
        stack->addWidget(hint);
        column->addLayout(stack);
        items_.append(box);
        const std::string id(item.id);
        connect(box, &QCheckBox::clicked, this,
                [this, id] { shell_.setPostCare(assessment::togglePostCare(shell_.state().postCare, id)); });
    }
    // Sized once for its longest text (the completion sentence): a tick then
    // changes only its words, and nothing is laid out again.
    summary_ = makeLabel(qtext(content::kPostCareComplete), "postCareSummary", content_);
    summary_->ensurePolished();
    summary_->setFixedSize(summary_->sizeHint());
    column->addWidget(summary_);
    connect(&shell_, &AppShell::postCareChanged, this, &PostCarePanel::showTicks);
    showTicks();
}

void PostCarePanel::buildDeathExercise(QVBoxLayout* column) {
    auto* criteria = new QFrame(content_);
    criteria->setObjectName("deathCriteria");
    auto* list = new QVBoxLayout(criteria);
    list->setContentsMargins(12, 8, 12, 8);
    list->setSpacing(3);
    list->addWidget(makeLabel(qtext(content::kDeathCriteriaTitle), "deathCriteriaTitle", criteria));
    for (std::string_view text : content::deathCriteria()) {
        auto* line = new QHBoxLayout();
        line->setSpacing(6);
        line->addWidget(makeLabel(QStringLiteral("•"), "deathCriterionMark", criteria), 0, Qt::AlignTop);
        auto* criterion = makeLabel(qtext(text), "deathCriterion", criteria);
        line->addWidget(criterion, 1);
        list->addLayout(line);
    }
    column->addWidget(criteria);

    auto* prompt = makeLabel(qtext(content::kFamilyPrompt), "familyPrompt", content_);
    column->addWidget(prompt);
    choices_ = new QButtonGroup(this);
    choices_->setExclusive(true);
    for (const content::FamilyChoice& choice : content::familyChoices()) {
        auto* button = makeButton(qtext(choice.button), "familyChoice", content_);
        button->setCheckable(true);
        button->setAccessibleName(button->text());
        button->setProperty("key", qtext(choice.key));
        choices_->addButton(button);
        column->addWidget(button);
        const std::string key(choice.key);
        connect(button, &QAbstractButton::clicked, this, [this, key] { choose(key); });
    }
    feedback_ = makeLabel({}, "familyFeedback", content_);
    feedback_->setWordWrap(true);
    feedback_->hide();
    column->addWidget(feedback_);
}

bool PostCarePanel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        const QVariant id = watched->property("item");
        if (id.isValid()) {
            if (QCheckBox* box = itemBox(id.toString().toStdString())) box->click();
            return true;
        }
    }
    return QScrollArea::eventFilter(watched, event);
}

void PostCarePanel::showTicks() {
    const std::vector<std::string>& ticked = shell_.state().postCare;
    for (QCheckBox* box : items_) {
        const std::string id = box->property("item").toString().toStdString();
        const bool on = std::find(ticked.begin(), ticked.end(), id) != ticked.end();
        if (box->isChecked() == on) continue;
        const QSignalBlocker quiet(box);
        box->setChecked(on);
    }
    const bool complete = assessment::postCareComplete(ticked);
    summary_->setText(qtext(assessment::postCareSummary(ticked)));
    setStyleMark(summary_, "tone", complete ? QStringLiteral("ok") : QString());
}

void PostCarePanel::choose(const std::string& key) {
    if (key == chosen_) return;
    const content::FamilyChoice* choice = content::findFamilyChoice(key);
    if (!choice) return;
    chosen_ = key;
    feedback_->setText(qtext(choice->feedback));
    setStyleMark(feedback_, "tone", choice->recommended ? QStringLiteral("ok") : QStringLiteral("warn"));
    feedback_->show();
    updateGeometry();
    emit contentResized();
    shell_.announce(std::string(choice->feedback), true);
    // The answer sits under the choices, often below the box's fold: once laid
    // out, it is scrolled into view.
    QTimer::singleShot(0, this, [this] { ensureWidgetVisible(feedback_, 0, 4); });
}

void PostCarePanel::setCap(int px) {
    if (px == maximumHeight()) return;
    setMaximumHeight(px);
    updateGeometry();
}

QCheckBox* PostCarePanel::itemBox(const std::string& id) const {
    for (QCheckBox* box : items_)
        if (box->property("item").toString().toStdString() == id) return box;
    return nullptr;
}

QAbstractButton* PostCarePanel::choiceButton(const std::string& key) const {
    if (!choices_) return nullptr;
    for (QAbstractButton* button : choices_->buttons())
        if (button->property("key").toString().toStdString() == key) return button;
    return nullptr;
}

int PostCarePanel::heightForWidth(int width) const {
    const int frame = 2 * frameWidth();
    const int inner = std::max(0, width - frame);
    content_->ensurePolished();
    // Laying out wrapped text is the cost here. Content taller than the cap
    // shows the scroll bar, so it is first laid out at the width it then has:
    // the one the box itself lays it out at, which the layout keeps.
    const auto contentHeight = [this](int w) {
        return content_->hasHeightForWidth() ? content_->heightForWidth(w) : content_->sizeHint().height();
    };
    const int bar = verticalScrollBar()->sizeHint().width();
    if (contentHeight(std::max(0, inner - bar)) + frame > maximumHeight()) return maximumHeight();
    return std::min(contentHeight(inner) + frame, maximumHeight());
}

QSize PostCarePanel::sizeHint() const {
    // Only its height for a given width matters to the card's column; the
    // natural width of the wrapped texts is not worth laying them out for.
    constexpr int kHintWidth = 480;
    return {kHintWidth, heightForWidth(width() > 0 ? width() : kHintWidth)};
}

QSize PostCarePanel::minimumSizeHint() const {
    // Narrower than its texts it wraps them; lower than them it scrolls.
    return {120, std::min(maximumHeight(), 80)};
}

}  // namespace orv::ui
