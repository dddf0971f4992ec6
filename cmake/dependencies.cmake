# Installed libraries. scripts/packages.txt names the packages that provide them.

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(Protobuf REQUIRED)
find_package(fmt REQUIRED)
find_program(PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)

foreach(module IN ITEMS sdl2 libpng libjpeg freetype2 harfbuzz libunibreak openal sndfile libcurl pugixml libzip zlib
                        sqlite3 libcrypto libsecret-1 glib-2.0 cpp-httplib mono-2)
  pkg_check_modules(${module} REQUIRED QUIET IMPORTED_TARGET GLOBAL ${module})
endforeach()
