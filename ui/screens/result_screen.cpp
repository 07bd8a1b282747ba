#include "ui/screens/result_screen.h"

#include "content/difficulties.h"
#include "ui/app_shell.h"
#include "ui/screens/page_parts.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace orv::ui {

ResultScreen::ResultScreen(AppShell& shell, QWidget* parent)
    : ScreenPage(shell, parent),
      title_(makeHeading({}, this)),
      reason_(new QLabel(this)),
      again_(makeButton({}, "resultAgain", this)) {
    setObjectName("resultScreen");
    auto* card = new QFrame(this);
    card->setObjectName("resultCard");
    card->setProperty("panel", true);
    card->setMinimumWidth(420);
    title_->setParent(card);
    reason_->setParent(card);
    reason_->setObjectName("resultReason");
    reason_->setWordWrap(true);
    again_->setParent(card);
    auto* menu = makeButton(QStringLiteral("返回主菜单"), "resultMenu", card);

    auto* inner = new QVBoxLayout(card);
    inner->setContentsMargins(28, 24, 28, 24);
    inner->setSpacing(14);
    inner->addWidget(title_);
    inner->addWidget(reason_);
    auto* row = new QHBoxLayout();
    row->addWidget(menu);
    row->addStretch(1);
    row->addWidget(again_);
    inner->addLayout(row);

    auto* outer = new QVBoxLayout(this);
    outer->addStretch(1);
    outer->addWidget(card, 0, Qt::AlignHCenter);
    outer->addStretch(1);

    connect(menu, &QPushButton::clicked, this, [this] { shell_.showScreen("menu"); });
    connect(again_, &QPushButton::clicked, this,
            [this] { shell_.startFree(shell_.state().rhythmKey, shell_.state().difficulty); });
}

void ResultScreen::entered(QWidget* previous) {
    frozen_ = previous ? previous->grab() : QPixmap();
    const CaseRun& run = shell_.run();
    const bool rosc = run.outcome == "rosc";
    title_->setText(rosc ? QStringLiteral("抢救成功") : QStringLiteral("抢救结束"));
    title_->setProperty("tone", rosc ? "ok" : "bad");
    title_->style()->unpolish(title_);
    title_->style()->polish(title_);
    reason_->setText(QString::fromStdString(run.outcomeReason));
    const content::DifficultyDef* d = content::findDifficulty(shell_.state().difficulty);
    const QString label = d ? QString::fromUtf8(d->label.data(), static_cast<qsizetype>(d->label.size()))
                            : QString::fromStdString(shell_.state().difficulty);
    again_->setText(QStringLiteral("再来一局（%1）").arg(label));
    update();
}

void ResultScreen::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!frozen_.isNull()) painter.drawPixmap(rect(), frozen_);
    painter.fillRect(rect(), QColor(2, 6, 12, 150));
}

}  // namespace orv::ui
