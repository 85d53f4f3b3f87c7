#pragma once
// The "Swiss Ephemeris Notifications" window: the messages the ephemeris
// library gave while charts were cast. The hub shows it when a cast collects
// lines (unless "Hide Swiss Ephemeris messages " is on); closing it empties
// the memo and every instance's message list, so old lines do not come back.
#include <QDialog>

class QPlainTextEdit;

namespace quorvel {

class TFormSwissEph;

class TFormSENotes : public QDialog {
    Q_OBJECT
public:
    // Registers itself with the hub's notes; the hub must outlive the window.
    explicit TFormSENotes(TFormSwissEph& hub, QWidget* parent = nullptr);
    ~TFormSENotes() override;
    QPlainTextEdit* SENotes() const { return fMemo; }
    // The hub's lines into the memo, and the window up.
    void ShowNotes();

protected:
    void done(int r) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void Cleared();
    TFormSwissEph& fHub;
    QPlainTextEdit* fMemo = nullptr;
};

}  // namespace quorvel
