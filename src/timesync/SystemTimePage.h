#pragma once

#include "SyncPageView.h"
#include "TimeSync.h"

#include <QLocale>
#include <QTimer>
#include <QWidget>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace kelvane {

class ClockPort;
class DatagramSocket;
class MessageBoxPort;
class OnlineState;

// The page `systime` ("System time syncronizer"): server and interval boxes, local and
// server clocks, round-trip time, clock error, the one-shot cbSync and the status line
// stStatus, laid out for about 470 x 200 pixels. It owns the synchroniser, its socket
// (unless one is given) and Timer2 (1000 ms, precise, started by bsSkinTabSheet10Enter).
// Every control has its form name as object name; accessible names are the visible
// captions.
class SystemTimePage final : public QWidget, public SyncPageView {
    Q_OBJECT

public:
    static constexpr int kWidth = 470;
    static constexpr int kHeight = 200;

    // `socket` null: the page makes its own WSocket. The ports must outlive the page.
    SystemTimePage(ClockPort& clock, const OnlineState& detector, MessageBoxPort& messages,
                   DatagramSocket* socket = nullptr, QWidget* parent = nullptr);
    ~SystemTimePage() override;

    // The caption of the tab sheet.
    static QString caption() { return QStringLiteral("System time syncronizer"); }

    // The enter event of the page; the main window calls it when the page is shown.
    void bsSkinTabSheet10Enter() { m_sync->bsSkinTabSheet10Enter(); }

    TimeSync& timeSync() { return *m_sync; }
    QTimer& timer2() { return m_timer2; }
    // The locale whose formats the clocks and the clock error use (the system's by default).
    void setFormatLocale(const QLocale& locale) { m_locale = locale; }

    QSize sizeHint() const override { return {kWidth, kHeight}; }

    // SyncPageView
    void setText(PageText field, const std::string& text) override;
    std::string serversText() const override;
    void selectServersEntry(int index) override;
    void clearServersSelection() override;
    int intervalIndex() const override;
    void selectIntervalEntry(int index) override;
    bool syncTicked() const override;
    void setSyncTicked(bool ticked) override;
    void enableTimer2() override;
    std::string shortDateText(const CalendarTime& time) const override;
    std::string longTimeText(const CalendarTime& time) const override;
    std::string decimalSeparator() const override;

    // The locale's long time format without its time-zone part.
    static QString longTimeFormat(const QLocale& locale);

private:
    void buildControls();
    void serversIndexChanged();

    QLocale m_locale;
    std::unique_ptr<DatagramSocket> m_ownSocket;
    QLabel* m_serverLabel = nullptr;
    QComboBox* m_servers = nullptr;
    QLabel* m_localLabel = nullptr;
    QLineEdit* m_localTime = nullptr;
    QLabel* m_serverTimeLabel = nullptr;
    QLineEdit* m_serverTime = nullptr;
    QLabel* m_rttLabel = nullptr;
    QLineEdit* m_rtt = nullptr;
    QLabel* m_errorLabel = nullptr;
    QLineEdit* m_error = nullptr;
    QLabel* m_intervalLabel = nullptr;
    QComboBox* m_interval = nullptr;
    QCheckBox* m_syncBox = nullptr;
    QLabel* m_status = nullptr;
    QTimer m_timer2;
    QString m_serversText;
    std::unique_ptr<TimeSync> m_sync;
};

} // namespace kelvane
