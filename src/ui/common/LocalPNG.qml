import QtQuick

// A picture delivered with the program: "assets/images/" + name + extension.
Image {
    property string name
    property string extension: ".png"
    property int fit: Image.PreserveAspectFit
    source: name === "" ? "" : "qrc:/assets/images/" + name + extension
    fillMode: fit
    smooth: true
    mipmap: true
    asynchronous: false
}
