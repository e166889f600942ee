#pragma once

#include "platform/BleCentral.h"
#include "platform/PlatformClock.h"

#include <QList>
#include <QListWidget>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class BLEModel;
class ScaleLinkDisplay;

// The user-started search for a scale: watches the Bluetooth power state,
// restarts the transport's scan, dims the screen while it searches, lists
// the scales found in a small picker and connects the one picked; gives up
// after 10 s without any find. Owns the scale link's protocol layer
// (bleModel), which owns the transport. All on the main thread.
//
// A peripheral is listed when its advertised name is longer than "QEMV" and
// begins with it (upper case).
class BluetoothManager : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kSearchLimitMs = 10000;
    static constexpr qint64 kConnectingNoticeMs = 10000;
    static constexpr int kPickerHeight = 150;
    static constexpr int kPickerHeaderHeight = 40;

    explicit BluetoothManager(QObject* parent = nullptr);
    ~BluetoothManager() override;

    // Where the link's notices go (the composition root hands them in).
    static void setDisplay(std::shared_ptr<ScaleLinkDisplay> display);

    // Starts a user search: the overlay, the picker and the limit. With
    // Bluetooth not powered on, renews the power watcher instead, whose first
    // report then tells the failure.
    void connectCBManager();
    // Restarts the transport's scan.
    void searchDevice();
    // The growing list of peripherals the model discovered; kept (filtered)
    // only while the overlay is up.
    void setPeripheralArray(const QList<BlePeripheral*>& peripherals);
    const QList<BlePeripheral*>& peripheralArray() const { return m_peripheralArray; }
    // Ends a search: limit stopped, notice and overlay gone, CANCLESEARCHBLUETOOTH posted.
    void closeView();

    bool isSearchingDevice() const { return m_isSearchingDevice; }
    BLEModel* bleModel() const { return m_bleModel; }
    // The power watcher.
    BleCentral* CBManager() const { return m_CBManager; }
    // The view the overlay covers; when it is gone, the view of the screen
    // that made the link (the main screen).
    QWidget* showInBaseView() const;
    void setShowInBaseView(QWidget* view) { m_showInBaseView = view; }

    // The overlay while a search runs, and the picker's list once built.
    QWidget* mainView() const { return m_mainView.data(); }
    QListWidget* mainTable() const { return m_mainTable.data(); }
    bool isSearchLimitRunning() const { return m_timeoutTimer.isActive(); }

    // The picker's rows.
    int tableViewNumberOfRowsInSection(int section) const;
    QListWidgetItem* tableViewCellForRowAtIndexPath(int row) const;
    void tableViewDidSelectRowAtIndexPath(int row);

    // The power watcher's report (on creation and on every change).
    void centralManagerDidUpdateState(BlePowerState state);

    static bool isScaleName(const QString& name);

private:
    void makeCBManager();
    void showOverlay();
    void buildPicker();
    void reloadData();
    void searchLimitReached();

    QPointer<QWidget> m_mainView;
    QPointer<QListWidget> m_mainTable;
    PlatformTimer m_timeoutTimer;
    bool m_isSearchingDevice = false;
    BleCentral* m_CBManager = nullptr;
    QPointer<QWidget> m_showInBaseView;
    QList<BlePeripheral*> m_peripheralArray;
    BLEModel* m_bleModel = nullptr;
};
