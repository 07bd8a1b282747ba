/*
 * Builds the run screen's top bar as items in a BarStrip, keeping pointers to the widgets whose
 * look changes later. Every overlay button goes through overlayButton, which captures its overlay
 * key and calls shell_.openOverlay on click. refresh fans out to five part refreshers. Each one
 * reads the shell's state or snapshot, compares it with its shown* copy and returns early when
 * nothing changed, so refresh is cheap to call repeatedly. refreshAudio and refreshDueCards are
 * separate calls. setNarrow changes the brain bar's width and clears the brain cache so the fill
 * is redrawn at the new size.
 */
#include "ui/screens/top_bar.h"

#include "common/rounding.h"
#include "content/rhythms.h"
#include "content/scenes.h"
#include "ui/app_shell.h"
#include "ui/screens/bar_strip.h"
#include "ui/screens/card_button.h"
#include "ui/screens/page_parts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace orv::ui {

namespace {

// Cap on the patient pill's width; refreshPatient elides the text to fit inside it.
constexpr int kPatientMaxWidth = 230;
// The pill's padding and border, which the elided text leaves room for.
constexpr int kPatientChrome = 24;
// Brain track widths in px, normal and narrow; the fill is scaled against whichever one is
// current.
constexpr int kBrainBarWidth = 108;
constexpr int kBrainBarNarrow = 64;
// Seconds of brain budget that fill the bar completely; e.g. 75 s fills half of it.
constexpr double kBrainFull = 150;
// Below this many seconds the exam pill gets the "urgent" style mark: 29 s is urgent, 30 s is not.
constexpr double kExamUrgentSeconds = 30;

// Returns a styled frame with an empty horizontal layout; callers add their labels through
// frame->layout().
QFrame* pill(const char* name, QWidget* parent) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setProperty("role", "pill");
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(10, 3, 10, 3);
    row->setSpacing(6);
    return frame;
}

}  // namespace

TopBar::TopBar(AppShell& shell, QWidget* parent) : QFrame(parent), shell_(shell) {
    setObjectName("topBar");
    setAccessibleName(QStringLiteral("功能栏"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    strip_ = new BarStrip(this);
    layout->addWidget(strip_);

    strip_->addItem(buildBrand());
    // The patient label carries the pill role itself rather than sitting inside pill(), since it
    // is a single label.
    patient_ = makeLabel({}, "patientPill", this);
    patient_->setProperty("role", "pill");
    patient_->setMaximumWidth(kPatientMaxWidth);
    strip_->addItem(patient_);
    strip_->addItem(overlayButton(QStringLiteral("📋 病历"), "barEmr", "emr"));
    strip_->addItem(buildRhythmPill());
    strip_->addItem(overlayButton(QStringLiteral("词典"), "barDict", "dict"));
    sop_ = makeButton(QStringLiteral("清单"), "barSop", this);
    sop_->setProperty("role", "bar");
    sop_->setCheckable(true);
    sop_->setToolTip(QStringLiteral("抢救流程清单（可随时开合）"));
    // The checked state follows the checklist, not the click.
    connect(sop_, &QPushButton::clicked, this, [this] {
        // The button is checkable, so Qt has already flipped its check state before clicked fires;
        // flipping it back undoes the click. The real state arrives later through
        // setChecklistShown.
        sop_->setChecked(!sop_->isChecked());
        emit checklistToggled();
    });
    strip_->addItem(sop_);
    auto* keys = overlayButton(QStringLiteral("⌨"), "barKeys", "keys", QStringLiteral("快捷键与操作提示"));
    keys->setAccessibleName(QStringLiteral("快捷键与操作提示"));
    strip_->addItem(keys);
    auto* settings = overlayButton(QStringLiteral("⚙"), "barSettings", "settings", QStringLiteral("设置"));
    settings->setAccessibleName(QStringLiteral("设置"));
    strip_->addItem(settings);
    auto* save = makeButton(QStringLiteral("存档"), "barSave", this);
    save->setProperty("role", "bar");
    // Enabled only if the save hook exists at construction; the click handler reads the hook again
    // and does nothing if it has since become empty.
    save->setEnabled(static_cast<bool>(shell_.services().modes.save));
    connect(save, &QPushButton::clicked, this, [this] {
        if (const auto& hook = shell_.services().modes.save) hook(shell_);
    });
    strip_->addItem(save);
    strip_->addItem(overlayButton(QStringLiteral("口诀"), "barMnem", "mnem"));
    srs_ = new CardButton({{QStringLiteral("错题"), "srsLabel"}, {QString(), "srsCount"}}, "barSrs", this,
                          QMargins(10, 4, 10, 4), Qt::Horizontal);
    srs_->setProperty("role", "bar");
    srs_->setToolTip(QStringLiteral("错题复习"));
    srs_->line(1)->hide();
    connect(srs_, &QPushButton::clicked, this, [this] { shell_.openOverlay("srs"); });
    strip_->addItem(srs_);
    strip_->addItem(overlayButton(QStringLiteral("工具"), "barTools", "tools",
                                  QStringLiteral("临床工具：体重估算 / 解毒剂 / SBAR")));
    strip_->addItem(overlayButton(QStringLiteral("操作"), "barProc", "proc",
                                  QStringLiteral("操作与手法（气道 / 循环 / 创伤 / 团队）")));
    strip_->addItem(overlayButton(QStringLiteral("学习"), "barLearn", "learn",
                                  QStringLiteral("学习中心（教程 / 图谱 / 考试）")));
    strip_->addItem(overlayButton(QStringLiteral("设备"), "barDev", "dev",
                                  QStringLiteral("监护与设备（12 导联 / 呼吸机 / 报警 / 记录单）")));
    strip_->addItem(buildScenePill());
    strip_->addItem(buildExamPill());
    strip_->addItem(buildBrain());

    audio_ = makeButton({}, "audioBtn", this);
    audio_->setProperty("role", "bar");
    connect(audio_, &QPushButton::clicked, this, [this] {
        // Flips the shell's mute state; the icon is not redrawn here but only when refreshAudio
        // runs.
        shell_.setAudioMuted(!shell_.state().audioMuted);
    });
    strip_->addItem(audio_);
    auto* leave = makeButton(QStringLiteral("✕"), "barLeave", this);
    leave->setProperty("role", "bar");
    leave->setProperty("tone", "warn");
    leave->setToolTip(QStringLiteral("回到主菜单"));
    leave->setAccessibleName(QStringLiteral("结束本局并回到主菜单"));
    connect(leave, &QPushButton::clicked, this, [this] { shell_.leaveRun(); });
    strip_->addItem(leave);

    // First fill: the caches start at values no real snapshot matches (or at empty label text), so
    // every part writes its text on this pass.
    refreshAudio();
    refreshDueCards();
    refresh();
}

QPushButton* TopBar::overlayButton(const QString& text, const char* name, const char* overlay,
                                   const QString& tooltip) {
    auto* button = makeButton(text, name, this);
    button->setProperty("role", "bar");
    if (!tooltip.isEmpty()) button->setToolTip(tooltip);
    // The key is copied into a std::string so the lambda owns it instead of holding the char
    // pointer.
    const std::string key(overlay);
    connect(button, &QPushButton::clicked, this, [this, key] { shell_.openOverlay(key); });
    return button;
}

QWidget* TopBar::buildBrand() {
    auto* brand = new QWidget(this);
    brand->setObjectName("barBrandBox");
    auto* row = new QHBoxLayout(brand);
    row->setContentsMargins(0, 0, 4, 0);
    row->setSpacing(6);
    row->addWidget(makeLabel(QStringLiteral("Vitalmark"), "barBrand", brand));
    // Kept as a member so setNarrow can hide the second name.
    brandSub_ = makeLabel(QStringLiteral("VITALMARK"), "barBrandSub", brand);
    row->addWidget(brandSub_, 0, Qt::AlignBottom);
    return brand;
}

QWidget* TopBar::buildRhythmPill() {
    QFrame* frame = pill("rhythmPill", this);
    frame->layout()->addWidget(makeLabel(QStringLiteral("心律"), "pillKey", frame));
    rhythm_ = makeLabel({}, "rhythmPillName", frame);
    // Rich text lets refreshRhythm colour the rhythm name; this is why every name put into this
    // label is HTML-escaped.
    rhythm_->setTextFormat(Qt::RichText);
    frame->layout()->addWidget(rhythm_);
    return frame;
}

QWidget* TopBar::buildScenePill() {
    QFrame* frame = pill("scenePill", this);
    frame->layout()->addWidget(makeLabel(QStringLiteral("场景"), "pillKey", frame));
    scene_ = makeLabel({}, "sceneName", frame);
    frame->layout()->addWidget(scene_);
    scenePill_ = frame;
    return frame;
}

QWidget* TopBar::buildExamPill() {
    QFrame* frame = pill("examPill", this);
    frame->layout()->addWidget(makeLabel(QStringLiteral("考核剩余"), "pillKey", frame));
    exam_ = makeLabel({}, "examTime", frame);
    frame->layout()->addWidget(exam_);
    examPill_ = frame;
    // Hidden until refreshExam sees a run with an exam limit.
    frame->hide();
    return frame;
}

QWidget* TopBar::buildBrain() {
    auto* box = new QWidget(this);
    box->setObjectName("brainBox");
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    brainTitle_ = makeLabel(QStringLiteral("脑部存活"), "brainTitle", box);
    brainTrack_ = new QFrame(box);
    brainTrack_->setObjectName("brainTrack");
    brainTrack_->setFixedSize(kBrainBarWidth, 8);
    // The fill has no layout; refreshBrain sets its geometry by hand as a share of the track's
    // width.
    brainFill_ = new QFrame(brainTrack_);
    brainFill_->setObjectName("brainFill");
    brainTime_ = makeLabel({}, "brainTime", box);
    brainFrozen_ = makeLabel({}, "brainFrozen", box);
    brainFrozen_->hide();
    row->addWidget(brainTitle_);
    row->addWidget(brainTrack_, 0, Qt::AlignVCenter);
    row->addWidget(brainTime_);
    row->addWidget(brainFrozen_);
    return box;
}

void TopBar::setNarrow(bool narrow) {
    // Repeated calls with the same value do nothing.
    if (narrow == narrow_) return;
    narrow_ = narrow;
    brandSub_->setVisible(!narrow);
    brainTrack_->setFixedWidth(narrow ? kBrainBarNarrow : kBrainBarWidth);
    // The fill width depends on the track width that just changed, so the cached brain value is
    // cleared to force refreshBrain past its early return.
    shownBrain_ = -1;
    refreshBrain();
    strip_->setWrap(narrow);
}

void TopBar::setChecklistShown(bool shown) {
    sop_->setChecked(shown);
}

void TopBar::refresh() {
    refreshPatient();
    refreshRhythm();
    refreshScene();
    refreshExam();
    refreshBrain();
}

void TopBar::refreshPatient() {
    const PatientInfo& p = shell_.state().patient;
    // The empty-text test forces the first fill even when the patient equals the
    // default-constructed shownPatient_.
    if (p.name == shownPatient_.name && p.age == shownPatient_.age && p.weight == shownPatient_.weight &&
        p.sex == shownPatient_.sex && !patient_->text().isEmpty())
        return;
    shownPatient_ = p;
    const QString name = qtext(p.name);
    const QString sex = qtext(p.sex);
    const QString full = QStringLiteral("患者 %1 · %2岁 · %3kg").arg(name).arg(p.age).arg(p.weight);
    // Polishing first makes fontMetrics reflect the style sheet's font, so the elision below
    // measures the text that is really drawn.
    patient_->ensurePolished();
    patient_->setText(
        patient_->fontMetrics().elidedText(full, Qt::ElideRight, kPatientMaxWidth - kPatientChrome));
    patient_->setToolTip(
        QStringLiteral("患者 %1 · %2 岁 · %3 kg · %4").arg(name).arg(p.age).arg(p.weight).arg(sex));
    patient_->setAccessibleName(
        QStringLiteral("患者 %1，%2 岁，%3 公斤，%4").arg(name).arg(p.age).arg(p.weight).arg(sex));
}

void TopBar::refreshRhythm() {
    const RunSnapshot& s = shell_.snap();
    // Without pads the key is empty and the label shows the dash; rhythm changes while the pads
    // are off are not drawn.
    const std::string key = s.pads ? s.rhythm : std::string();
    if (key == shownRhythm_ && !rhythm_->text().isEmpty()) return;
    shownRhythm_ = key;
    const content::RhythmInfo* info = s.pads ? content::findRhythm(s.rhythm) : nullptr;
    if (!s.pads) {
        rhythm_->setText(QStringLiteral("—"));
    } else if (!info) {
        // A rhythm missing from the catalogue is shown by its raw key, escaped because the label
        // renders HTML.
        rhythm_->setText(qtext(s.rhythm).toHtmlEscaped());
    } else {
        rhythm_->setText(QStringLiteral("<b style=\"color:%1\">%2</b>")
                             .arg(qtext(info->color), qtext(info->name).toHtmlEscaped()));
    }
    // Screen readers get the catalogue name only; an unknown rhythm reads as the dash.
    rhythm_->setAccessibleName(QStringLiteral("心律 ") + (info ? qtext(info->name) : QStringLiteral("—")));
}

void TopBar::refreshScene() {
    const RunSnapshot& s = shell_.snap();
    const bool fromCase = shell_.state().selectedCase.has_value();
    if (s.sceneLabel == shownSceneLabel_ && s.scene == shownScene_ && fromCase == shownFromCase_ &&
        !scene_->text().isEmpty())
        return;
    shownSceneLabel_ = s.sceneLabel;
    shownScene_ = s.scene;
    shownFromCase_ = fromCase;
    scene_->setText(qtext(s.sceneLabel));
    // A case's scene explains itself; a free run has no case to take a note from.
    const content::SceneDef* scene = fromCase ? content::findScene(s.scene) : nullptr;
    scenePill_->setToolTip(scene ? qtext(scene->note) : QStringLiteral("当前场景"));
}

void TopBar::refreshExam() {
    const RunSnapshot& s = shell_.snap();
    // Seconds left, rounded up and clamped at 0, or −1 when the run has no exam limit; e.g. 12.3 →
    // 13 and −0.5 → 0. shownExam_ starts at −2, so the first call always passes the check below.
    const double left = s.examLimit > 0 ? std::ceil(std::max(0.0, s.examRemain)) : -1;
    if (left == shownExam_) return;
    shownExam_ = left;
    // Visible only while the run has a limit; a run with no limit returns right after hiding the
    // pill.
    examPill_->setVisible(left >= 0);
    if (left < 0) return;
    exam_->setText(minuteClock(left));
    setStyleMark(examPill_, "urgent", left < kExamUrgentSeconds);
}

void TopBar::refreshBrain() {
    const RunSnapshot& s = shell_.snap();
    // Pause seconds rounded up (2.1 → 3); no pause gives 0, which hides the frozen label.
    const double frozen = s.brainPaused > 0 ? std::ceil(s.brainPaused) : 0;
    if (s.brain == shownBrain_ && frozen == shownFrozen_ && s.brainState == shownBrainState_) return;
    shownBrain_ = s.brain;
    shownFrozen_ = frozen;
    shownBrainState_ = s.brainState;
    // The "recovered" state replaces the title and bar with an "ok"-toned text, and it skips the
    // fill and frozen text.
    const bool recovered = s.brainState == "recovered";
    brainTitle_->setVisible(!recovered);
    brainTrack_->setVisible(!recovered);
    brainFrozen_->setVisible(!recovered && frozen > 0);
    setStyleMark(brainTime_, "tone", recovered ? QStringLiteral("ok") : QString());
    if (recovered) {
        brainTime_->setText(QStringLiteral("已恢复"));
        return;
    }
    brainTime_->setText(numberText(s.brain) + QStringLiteral("s"));
    // The fill covers brain/150 of the track, clamped to [0,1]; e.g. brain 75 on a 108 px track →
    // 54 px, and brain 200 → the full width.
    const double share = clampTo(s.brain / kBrainFull, 0, 1);
    brainFill_->setGeometry(0, 0, static_cast<int>(std::lround(brainTrack_->width() * share)),
                            brainTrack_->height());
    if (frozen > 0) brainFrozen_->setText(QStringLiteral("冻结 %1s").arg(numberText(frozen)));
}

void TopBar::refreshDueCards() {
    const auto& due = shell_.services().dueMistakeCards;
    // A missing hook counts as no cards due, which hides the count line.
    const int n = due ? due() : 0;
    srs_->line(1)->setVisible(n > 0);
    srs_->setLineText(1, n > 0 ? QString::number(n) : QString());
}

void TopBar::refreshAudio() {
    const ShellState& st = shell_.state();
    QString icon;
    QString tip;
    QString tone;
    // Three states: muted, running, or suspended by the system; only the suspended state gets the
    // warn tone.
    if (st.audioMuted) {
        icon = QStringLiteral("🔇");
        tip = QStringLiteral("已静音（点一下恢复声音）");
    } else if (st.audioRunning) {
        icon = QStringLiteral("🔊");
        tip = QStringLiteral("音频运行中（点一下静音）");
    } else {
        icon = QStringLiteral("🔈");
        tip = QStringLiteral("音频被系统或浏览器挂起：点一下静音，再点可尝试恢复");
        tone = QStringLiteral("warn");
    }
    audio_->setText(icon);
    audio_->setToolTip(tip);
    audio_->setAccessibleName(tip);
    setStyleMark(audio_, "tone", tone);
}

}  // namespace orv::ui
