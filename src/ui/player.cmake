# The video player page and its parts; included by src/ui/CMakeLists.txt.
