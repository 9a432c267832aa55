import QtQuick
import Vexa

// A paged list as every list page draws it: the error view (a tap retries the same page),
// the loading view, the no-data view, the login invitation of a list that needs an account,
// or the items inside the refresh frame.
Item {
    id: view
    property var pagedModel
    property Component delegate
    property Component listHeader
    property string noDataText: Utils.txt("zwsj")
    property bool canRefresh: true
    property bool canLoad: true
    // The owner draws the no-data view inside the refresh frame (under its header), so that a
    // pull-down still reloads an empty list.
    property bool noDataInFrame: false
    property alias frame: frame
    // Height covered at the top by a head the owner lays over the list (the list's header
    // leaves room for it); the loading, error and no-data views stay under it.
    property real topInset: 0
    readonly property bool loginNeeded: view.pagedModel ? view.pagedModel.loginNeeded === true : false

    LoadStatusNetErrorWork {
        objectName: "listError"
        anchors.fill: parent
        anchors.topMargin: view.topInset
        visible: view.pagedModel && view.pagedModel.error
        onTapped: view.pagedModel.retry()
    }
    LoadStatusShowLoading {
        objectName: "listLoading"
        anchors.fill: parent
        anchors.topMargin: view.topInset
        visible: view.pagedModel && !view.pagedModel.error && view.pagedModel.loading
    }
    LoadStatusNoData {
        objectName: "listNoData"
        anchors.fill: parent
        anchors.topMargin: view.topInset
        text: view.noDataText
        visible: view.pagedModel && !view.pagedModel.error && !view.pagedModel.loading && view.pagedModel.count === 0
                 && !view.noDataInFrame && !view.loginNeeded
    }
    LoadStatusLogin {
        objectName: "listLogin"
        anchors.fill: parent
        anchors.topMargin: view.topInset
        visible: view.loginNeeded
    }
    EasyPullRefresh {
        id: frame
        objectName: "listFrame"
        anchors.fill: parent
        visible: view.pagedModel && !view.pagedModel.error && !view.pagedModel.loading && !view.loginNeeded
                 && (view.pagedModel.count > 0 || view.noDataInFrame)
        pagedModel: view.pagedModel
        model: view.pagedModel
        delegate: view.delegate
        listHeader: view.listHeader
        canRefresh: view.canRefresh
        canLoad: view.canLoad
    }
}
