#pragma once

#include "SyncPageView.h"
#include "TimeSync.h"

#include <QLocale>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace kelvane {

// The page "System time syncronizer": server and interval boxes, local and server clocks,
// round-trip time, clock error, the one-shot "Next time syncronize local clock" and the status
// line, laid out for about 470 x 200 pixels, over the synchroniser: it shows what the
// synchroniser tells it and tells it what the user chose. Accessible names are the visible
// captions; the status line's is its current text.
class SystemTimePage final : public QWidget, public SyncPageView {
    Q_OBJECT

public:
    static constexpr int kWidth = 470;
    static constexpr int kHeight = 200;

    // `sync` outlives the page.
    explicit SystemTimePage(TimeSync& sync, QWidget* parent = nullptr);
    ~SystemTimePage() override;

    // The caption of the tab sheet.
    static QString caption() { return QStringLiteral("System time syncronizer"); }

    TimeSync& timeSync() { return m_sync; }
    // The locale whose formats the clocks and the clock error use (the system's by default).
    void setFormatLocale(const QLocale& locale) { m_locale = locale; }

    QSize sizeHint() const override { return {kWidth, kHeight}; }

    // SyncPageView
    void setText(PageText field, const std::string& text) override;
    void showServerEntry(int index) override;
    void showIntervalEntry(int index) override;
    void showSyncTicked(bool ticked) override;
    std::string shortDateText(const CalendarTime& time) const override;
    std::string longTimeText(const CalendarTime& time) const override;
    std::string decimalSeparator() const override;

    // The locale's long time format without its time-zone part.
    static QString longTimeFormat(const QLocale& locale);

private:
    void buildControls();

    QLocale m_locale;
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
    TimeSync& m_sync;
};

} // namespace kelvane
