#include "ui/screens/pick_screen.h"

#include "content/difficulties.h"
#include "content/rhythms.h"
#include "ui/app_shell.h"
#include "ui/screens/page_parts.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace orv::ui {

namespace {

QString text(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

}  // namespace

PickScreen::PickScreen(AppShell& shell, QWidget* parent)
    : ScreenPage(shell, parent), rhythm_(new QComboBox(this)), difficulty_(new QComboBox(this)) {
    setObjectName("pickScreen");
    rhythm_->setObjectName("pickRhythm");
    difficulty_->setObjectName("pickDifficulty");
    for (const content::RhythmInfo& r : content::rhythms())
        rhythm_->addItem(text(r.name), text(r.key));
    for (const content::DifficultyDef& d : content::difficulties())
        difficulty_->addItem(text(d.label) + QStringLiteral(" · ") + text(d.note), text(d.key));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(48, 40, 48, 40);
    column->setSpacing(14);
    column->addWidget(makeHeading(QStringLiteral("自定义推演"), this));
    column->addWidget(rhythm_);
    column->addWidget(difficulty_);
    column->addStretch(1);
    auto* row = new QHBoxLayout();
    auto* back = makeButton(QStringLiteral("返回"), "pickBack", this);
    auto* start = makeButton(QStringLiteral("开始抢救"), "pickStart", this);
    row->addWidget(back);
    row->addStretch(1);
    row->addWidget(start);
    column->addLayout(row);

    connect(rhythm_, &QComboBox::currentIndexChanged, this,
            [this] { shell_.setRhythmKey(rhythm_->currentData().toString().toStdString()); });
    connect(difficulty_, &QComboBox::currentIndexChanged, this,
            [this] { shell_.setDifficulty(difficulty_->currentData().toString().toStdString()); });
    connect(back, &QPushButton::clicked, this, [this] { shell_.showScreen("menu"); });
    connect(start, &QPushButton::clicked, this,
            [this] { shell_.startFree(shell_.state().rhythmKey, shell_.state().difficulty); });
}

void PickScreen::entered(QWidget*) {
    rhythm_->setCurrentIndex(rhythm_->findData(QString::fromStdString(shell_.state().rhythmKey)));
    difficulty_->setCurrentIndex(difficulty_->findData(QString::fromStdString(shell_.state().difficulty)));
}

}  // namespace orv::ui
