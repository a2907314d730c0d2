#include "WhenPage.h"

#include "ProcessWatchPort.h"
#include "SpinEdit.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kelvane {

namespace {

template <typename W> W* named(W* widget, const char* name, const QString& accessibleName) {
    widget->setObjectName(QString::fromLatin1(name));
    widget->setAccessibleName(accessibleName);
    return widget;
}

QLabel* label(const char* name, const QString& text, QWidget* parent) {
    return named(new QLabel(text, parent), name, text);
}

QCheckBox* checkBox(const char* name, const QString& text, QWidget* parent) {
    return named(new QCheckBox(text, parent), name, text);
}

QLineEdit* limitEdit(const char* name, const QString& accessibleName, QWidget* parent) {
    auto* edit = named(new QLineEdit(parent), name, accessibleName);
    edit->setFixedWidth(58);
    return edit;
}

SpinEdit* spinEdit(SpinEditModel& model, const char* name, const QString& accessibleName, int width,
                   QWidget* parent) {
    auto* edit = named(new SpinEdit(model, true, parent), name, accessibleName);
    edit->setFixedWidth(width);
    return edit;
}

ProcessId ownProcess() {
    return static_cast<ProcessId>(QCoreApplication::applicationPid());
}

std::size_t indexOf(TriggerKind kind) {
    return static_cast<std::size_t>(kind);
}

} // namespace

WhenPage::WhenPage(Trigger& chosen, ProcessWatchPort* processes, QWidget* parent)
    : QWidget(parent)
    , m_chosen(chosen)
    , m_processes(processes) {
    setObjectName(QStringLiteral("whenContent"));
    buildControls();
    showFields(whenFields(m_chosen));

    for (const WhenRow& row : whenRows()) {
        // Checked from code it chooses as a click does (showFields holds it back).
        connect(kindRadio(row.kind), &QRadioButton::toggled, this, [this](bool checked) {
            if (checked)
                take();
        });
    }
    for (SpinEditModel* model : {&m_clockHour, &m_clockMinute, &m_awayMinutes, &m_quietMinutes})
        model->setChangeHandler([this] { take(); });
    connect(m_program, &QComboBox::editTextChanged, this, [this] { take(); });
    connect(m_refresh, &QPushButton::clicked, this, &WhenPage::refreshPrograms);
    for (QCheckBox* box : {m_cpuBox, m_networkBox, m_diskBox})
        connect(box, &QCheckBox::toggled, this, [this] { take(); });
    for (QLineEdit* edit : {m_cpuEdit, m_networkEdit, m_diskEdit})
        connect(edit, &QLineEdit::textChanged, this, [this] { take(); });
}

void WhenPage::buildControls() {
    const QString groupTitle = QStringLiteral("When to act");
    m_group = named(new QGroupBox(groupTitle, this), "whengrp", groupTitle);
    for (const WhenRow& row : whenRows()) {
        const QString caption = QString::fromLatin1(row.caption);
        auto* radio = named(new QRadioButton(caption, m_group), row.radioName, caption);
        radio->setCursor(Qt::PointingHandCursor);
        m_radios[indexOf(row.kind)] = radio;
    }

    m_clockHourEdit =
        spinEdit(m_clockHour, "clock_hour", QStringLiteral("Clock hour"), 46, m_group);
    m_clockMinuteEdit =
        spinEdit(m_clockMinute, "clock_minute", QStringLiteral("Clock minute"), 46, m_group);
    QLabel* colon = label("clock_colon", QStringLiteral(":"), m_group);
    m_awayEdit = spinEdit(m_awayMinutes, "away_min", QStringLiteral("Away minutes"), 64, m_group);
    QLabel* awayUnit = label("away_unit", QStringLiteral("minutes"), m_group);

    m_program = named(new QComboBox(m_group), "program", QStringLiteral("Program"));
    m_program->setEditable(true);
    m_program->setInsertPolicy(QComboBox::NoInsert);
    // Typed text is a name or a process id; an entry of the list is never completed into it.
    m_program->setCompleter(nullptr);
    m_program->lineEdit()->setAccessibleName(m_program->accessibleName());
    m_program->lineEdit()->setPlaceholderText(QStringLiteral("a name or process id"));
    m_program->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_program->setMinimumContentsLength(10);
    // The list wider than the field: the window titles are long.
    m_program->view()->setMinimumWidth(320);
    m_refresh = named(new QPushButton(QStringLiteral("Refresh"), m_group), "refresh_programs",
                      QStringLiteral("Refresh"));
    m_refresh->setAccessibleDescription(QStringLiteral("List the running programs again"));
    m_refresh->setAutoDefault(false);

    QLabel* quietFor = label("quiet_for", QStringLiteral("for"), m_group);
    m_quietMinutesEdit =
        spinEdit(m_quietMinutes, "quiet_min", QStringLiteral("Quiet minutes"), 64, m_group);
    QLabel* quietUnit = label("quiet_unit", QStringLiteral("minutes"), m_group);
    m_cpuBox = checkBox("quiet_cpu", QStringLiteral("CPU under"), m_group);
    m_cpuEdit = limitEdit("cpu_limit", QStringLiteral("CPU limit"), m_group);
    m_networkBox = checkBox("quiet_net", QStringLiteral("network under"), m_group);
    m_networkEdit = limitEdit("net_limit", QStringLiteral("Network limit"), m_group);
    m_diskBox = checkBox("quiet_disk", QStringLiteral("disk under"), m_group);
    m_diskEdit = limitEdit("disk_limit", QStringLiteral("Disk limit"), m_group);

    m_parameters[indexOf(TriggerKind::AtClockTime)] = {m_clockHourEdit, colon, m_clockMinuteEdit};
    m_parameters[indexOf(TriggerKind::WhenAway)] = {m_awayEdit, awayUnit};
    m_parameters[indexOf(TriggerKind::WhenProgramEnds)] = {m_program, m_refresh};
    m_parameters[indexOf(TriggerKind::WhenQuiet)] = {
        quietFor,     m_quietMinutesEdit, quietUnit, m_cpuBox,  m_cpuEdit,
        m_networkBox, m_networkEdit,      m_diskBox, m_diskEdit};

    const auto row = [](std::initializer_list<QWidget*> widgets, bool stretch = true) {
        auto* layout = new QHBoxLayout;
        layout->setSpacing(4);
        for (QWidget* widget : widgets)
            layout->addWidget(widget);
        if (stretch)
            layout->addStretch();
        return layout;
    };
    // The radios down the left; each kind's parameters on its row, the quiet computer's on
    // three: the limits beside, the minutes under the radio.
    auto* grid = new QGridLayout(m_group);
    grid->setContentsMargins(8, 0, 8, 2);
    grid->setVerticalSpacing(0);
    grid->setHorizontalSpacing(6);
    for (const WhenRow& each : whenRows())
        grid->addWidget(kindRadio(each.kind), static_cast<int>(indexOf(each.kind)), 0);
    grid->addLayout(row({m_clockHourEdit, colon, m_clockMinuteEdit}), 1, 1, 1, 2);
    grid->addLayout(row({m_awayEdit, awayUnit}), 2, 1, 1, 2);
    auto* programRow = row({m_program, m_refresh}, false);
    programRow->setStretch(0, 1);
    grid->addLayout(programRow, 3, 1, 1, 2);
    auto* minutesRow = row({quietFor, m_quietMinutesEdit, quietUnit});
    // Under the radio's caption.
    minutesRow->insertSpacing(0, 18);
    grid->addLayout(minutesRow, 5, 0);
    int limitRow = 4;
    for (const auto& [box, edit] :
         {std::pair{m_cpuBox, m_cpuEdit}, std::pair{m_networkBox, m_networkEdit},
          std::pair{m_diskBox, m_diskEdit}}) {
        grid->addWidget(box, limitRow, 1);
        grid->addWidget(edit, limitRow, 2, Qt::AlignLeft);
        ++limitRow;
    }
    grid->setColumnStretch(2, 1);

    // Its accessible name is its text, as it changes.
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("when_status"));

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(4, 0, 4, 0);
    page->setSpacing(2);
    page->addWidget(m_group);
    page->addWidget(m_status);
    page->addStretch();
}

WhenFields WhenPage::fields() const {
    WhenFields fields;
    for (const WhenRow& row : whenRows())
        if (kindRadio(row.kind)->isChecked())
            fields.kind = row.kind;
    fields.clockHour = m_clockHour.value();
    fields.clockMinute = m_clockMinute.value();
    fields.awayMinutes = m_awayMinutes.value();
    fields.program = m_program->currentText().toStdString();
    fields.cpuLimited = m_cpuBox->isChecked();
    fields.cpuLimit = m_cpuEdit->text().toStdString();
    fields.networkLimited = m_networkBox->isChecked();
    fields.networkLimit = m_networkEdit->text().toStdString();
    fields.diskLimited = m_diskBox->isChecked();
    fields.diskLimit = m_diskEdit->text().toStdString();
    fields.quietMinutes = m_quietMinutes.value();
    return fields;
}

void WhenPage::showFields(const WhenFields& fields) {
    m_showing = true;
    kindRadio(fields.kind)->setChecked(true);
    m_clockHour.setValue(fields.clockHour);
    m_clockMinute.setValue(fields.clockMinute);
    m_awayMinutes.setValue(fields.awayMinutes);
    m_quietMinutes.setValue(fields.quietMinutes);
    m_program->setEditText(QString::fromStdString(fields.program));
    m_cpuBox->setChecked(fields.cpuLimited);
    m_cpuEdit->setText(QString::fromStdString(fields.cpuLimit));
    m_networkBox->setChecked(fields.networkLimited);
    m_networkEdit->setText(QString::fromStdString(fields.networkLimit));
    m_diskBox->setChecked(fields.diskLimited);
    m_diskEdit->setText(QString::fromStdString(fields.diskLimit));
    m_status->clear();
    m_showing = false;
    enableChosenFields();
}

void WhenPage::showChosen() {
    refreshPrograms();
    showFields(whenFields(m_chosen));
}

void WhenPage::refreshPrograms() {
    m_entries = m_processes ? programEntries(m_processes->runningPrograms(), ownProcess())
                            : std::vector<ProgramEntry>{};
    const QString typed = m_program->currentText();
    m_showing = true;
    m_program->clear();
    for (const ProgramEntry& entry : m_entries)
        m_program->addItem(QString::fromStdString(entry.label));
    m_program->setCurrentIndex(-1);
    m_program->setEditText(typed);
    m_showing = false;
}

void WhenPage::take() {
    if (m_showing)
        return;
    const std::string problem = takeWhenFields(fields(), m_entries, m_chosen);
    m_status->setText(QString::fromStdString(problem));
    enableChosenFields();
}

void WhenPage::enableChosenFields() {
    for (const WhenRow& row : whenRows()) {
        const bool chosen = kindRadio(row.kind)->isChecked();
        for (QWidget* widget : m_parameters[indexOf(row.kind)])
            widget->setEnabled(chosen);
    }
    if (!kindRadio(TriggerKind::WhenQuiet)->isChecked())
        return;
    // A limit's value is edited while it is ticked.
    m_cpuEdit->setEnabled(m_cpuBox->isChecked());
    m_networkEdit->setEnabled(m_networkBox->isChecked());
    m_diskEdit->setEnabled(m_diskBox->isChecked());
}

} // namespace kelvane
