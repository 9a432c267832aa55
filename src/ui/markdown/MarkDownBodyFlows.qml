import QtQuick
import QtQuick.Dialogs
import Vexa

// The body editor's own flows on an editor page: the link dialog, the body picture pick and the
// video flow with its dialog. The page's state uploads the picked picture (uploadPicture) and
// hands the result back through pictureUploaded(); while the video dialog is in use the picture
// is the video's cover. The loading view covers the editor while the video's target is asked for.
Item {
    id: flows
    required property MarkDownToolView toolView
    // The page state's upload of a picked picture (file URL).
    property var uploadPicture
    readonly property alias videoFlow: videoFlow
    // One of the flows' boxes is open: the back action closes it first.
    readonly property bool boxOpen: linkDialog.visible || videoDialog.visible

    function pictureUploaded(name, address) {
        if (videoFlow.videoMode)
            videoFlow.setCoverAddress(address)
        else
            toolView.apply("image_button", name, address)
    }
    function backAction() { (linkDialog.visible ? linkDialog : videoDialog).backAction() }

    anchors.fill: parent
    z: 100

    Connections {
        target: flows.toolView
        function onLinkTapped(selected) { linkDialog.openWith(selected) }
        function onImageTapped() { picker.open() }
        function onVideoTapped() { videoFlow.begin() }
    }
    LoadStatusShowLoading {
        objectName: "editorBodyLoading"
        parent: flows.toolView
        anchors.fill: parent
        visible: videoFlow.loading
        text: Utils.txt("jzz")
        Rectangle { anchors.fill: parent; z: -1; color: "white" }
        MouseArea { anchors.fill: parent }
    }
    FileDialog {
        id: picker
        nameFilters: ["Pictures (*.png *.jpg *.jpeg *.gif *.webp *.bmp)"]
        onAccepted: flows.uploadPicture(selectedFile.toString())
        onRejected: videoFlow.pickCancelled()
    }
    MarkDownVideoFlow {
        id: videoFlow
        objectName: "videoFlow"
        onDialogRequested: {
            videoMode = true
            videoDialog.open()
        }
    }
    FileDialog {
        id: videoPicker
        nameFilters: [Utils.videoNameFilter()]
        onAccepted: videoFlow.uploadVideo(selectedFile.toString())
        onRejected: videoFlow.pickCancelled()
    }
    MarkDownVideoDialog {
        id: videoDialog
        flow: videoFlow
        onCoverPickRequested: picker.open()
        onVideoPickRequested: videoPicker.open()
        onVideoChosen: (video, cover) => flows.toolView.apply("video_button", cover, video)
    }
    MarkDownLinkDialog {
        id: linkDialog
        onLinkChosen: (text, link) => flows.toolView.apply("link_button", text, link)
    }
}
