#include "SystemTimePage.h"

#include "TimeServers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTime>

namespace kelvane {

namespace {

QLabel* makeLabel(QWidget* parent, const char* name, const char* text, QRect geometry) {
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(geometry);
    return label;
}

QLineEdit* makeEdit(QWidget* parent, const char* name, QLabel* caption, QRect geometry) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setGeometry(geometry);
    // The synchroniser rewrites them; typing into them would mean nothing.
    edit->setReadOnly(true);
    // No buddy: it would turn the '&' of " Server time & date" into a shortcut mark.
    edit->setAccessibleName(caption->text().trimmed());
    return edit;
}

void setClockLook(QLineEdit* edit, const QColor& colour) {
    QFont font(QStringLiteral("Arial"));
    font.setBold(true);
    edit->setFont(font);
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Text, colour);
    edit->setPalette(palette);
}

QDate dateOf(const CalendarTime& time) {
    return QDate(time.year, time.month, time.day);
}

QTime timeOf(const CalendarTime& time) {
    return QTime(time.hour, time.minute, time.second, time.millisecond);
}

} // namespace

SystemTimePage::SystemTimePage(TimeSync& sync, QWidget* parent)
    : QWidget(parent)
    , m_sync(sync) {
    setObjectName(QStringLiteral("systime"));
    setAccessibleName(caption());
    setMinimumSize(kWidth, kHeight);
    buildControls();

    m_sync.setView(this);
    // The user's choices; what the synchroniser shows is set with the signals blocked.
    connect(m_servers, &QComboBox::currentIndexChanged, this,
            [this](int index) { m_sync.serverChosen(index); });
    connect(m_interval, &QComboBox::currentIndexChanged, this,
            [this](int index) { m_sync.intervalChosen(index); });
    connect(m_syncBox, &QCheckBox::toggled, this,
            [this](bool ticked) { m_sync.syncBoxTicked(ticked); });
}

SystemTimePage::~SystemTimePage() {
    m_sync.setView(nullptr);
}

void SystemTimePage::buildControls() {
    m_serverLabel = makeLabel(this, "bsSkinLabel4", "         SERVER", {8, 4, 230, 16});
    m_servers = new QComboBox(this);
    m_servers->setObjectName(QStringLiteral("cbServers"));
    m_servers->setGeometry(8, 22, 230, 24);
    for (const std::string& entry : timeServerEntries())
        m_servers->addItem(QString::fromStdString(entry));
    m_servers->setCurrentIndex(-1);
    m_servers->setAccessibleName(m_serverLabel->text().trimmed());

    m_intervalLabel = makeLabel(this, "bsSkinLabel9", "Seconds to next sync.:", {300, 4, 162, 16});
    m_interval = new QComboBox(this);
    m_interval->setObjectName(QStringLiteral("cbInterval"));
    m_interval->setGeometry(300, 22, 100, 24);
    for (const std::string& entry : intervalEntries())
        m_interval->addItem(QString::fromStdString(entry));
    // Shows "30" with no entry selected, in the colour of a selected entry.
    m_interval->setPlaceholderText(QString::fromStdString(intervalEntries().front()));
    m_interval->setCurrentIndex(-1);
    QPalette intervalPalette = m_interval->palette();
    intervalPalette.setColor(QPalette::PlaceholderText,
                             intervalPalette.color(QPalette::ButtonText));
    m_interval->setPalette(intervalPalette);
    m_interval->setAccessibleName(m_intervalLabel->text());

    m_localLabel = makeLabel(this, "bsSkinLabel5", "Local time and date", {8, 52, 225, 16});
    m_localTime = makeEdit(this, "edtLocalTime", m_localLabel, {8, 70, 225, 24});
    setClockLook(m_localTime, Qt::red);
    m_serverTimeLabel = makeLabel(this, "bsSkinLabel6", " Server time & date", {237, 52, 225, 16});
    m_serverTime = makeEdit(this, "edtServerTime", m_serverTimeLabel, {237, 70, 225, 24});
    setClockLook(m_serverTime, Qt::blue);

    m_rttLabel = makeLabel(this, "bsSkinLabel7", "round trip time (msec)", {8, 100, 225, 16});
    m_rtt = makeEdit(this, "edtRTT", m_rttLabel, {8, 118, 120, 24});
    m_errorLabel = makeLabel(this, "bsSkinLabel8", "   clock error (sec)", {237, 100, 225, 16});
    m_error = makeEdit(this, "edtError", m_errorLabel, {237, 118, 120, 24});

    m_syncBox = new QCheckBox(QStringLiteral("Next time syncronize local clock"), this);
    m_syncBox->setObjectName(QStringLiteral("cbSync"));
    m_syncBox->setGeometry(8, 150, 300, 22);
    m_syncBox->setAccessibleName(m_syncBox->text());

    m_status = new QLabel(QString::fromLatin1(kWaitingText), this);
    m_status->setObjectName(QStringLiteral("stStatus"));
    m_status->setGeometry(0, kHeight - 22, kWidth, 22);
    m_status->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    m_status->setIndent(4);
    // No accessible name of its own: a screen reader reads the line's current text.
}

void SystemTimePage::setText(PageText field, const std::string& text) {
    const QString value = QString::fromStdString(text);
    switch (field) {
    case PageText::Status:
        m_status->setText(value);
        break;
    case PageText::LocalTime:
        m_localTime->setText(value);
        break;
    case PageText::ServerTime:
        m_serverTime->setText(value);
        break;
    case PageText::RoundTripTime:
        m_rtt->setText(value);
        break;
    case PageText::ClockError:
        m_error->setText(value);
        break;
    }
}

void SystemTimePage::showServerEntry(int index) {
    const QSignalBlocker quiet(m_servers);
    m_servers->setCurrentIndex(index);
}

void SystemTimePage::showIntervalEntry(int index) {
    const QSignalBlocker quiet(m_interval);
    m_interval->setCurrentIndex(index);
}

void SystemTimePage::showSyncTicked(bool ticked) {
    const QSignalBlocker quiet(m_syncBox);
    m_syncBox->setChecked(ticked);
}

QString SystemTimePage::longTimeFormat(const QLocale& locale) {
    // Qt's long format ends with the zone ("HH:mm:ss t"); the long time of the Windows
    // program has none. Drops every unquoted 't' with the blanks before it.
    const QString format = locale.timeFormat(QLocale::LongFormat);
    QString result;
    bool quoted = false;
    for (const QChar c : format) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (!quoted && c == QLatin1Char('t')) {
            while (result.endsWith(QLatin1Char(' ')))
                result.chop(1);
            continue;
        }
        result += c;
    }
    return result.trimmed();
}

std::string SystemTimePage::shortDateText(const CalendarTime& time) const {
    return m_locale.toString(dateOf(time), QLocale::ShortFormat).toStdString();
}

std::string SystemTimePage::longTimeText(const CalendarTime& time) const {
    return m_locale.toString(timeOf(time), longTimeFormat(m_locale)).toStdString();
}

std::string SystemTimePage::decimalSeparator() const {
    return m_locale.decimalPoint().toStdString();
}

} // namespace kelvane
