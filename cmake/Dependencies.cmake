# Every outside library the project uses, found once; folders link the imported targets.
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
find_package(jsoncpp CONFIG REQUIRED)           # JsonCpp::JsonCpp
find_package(cJSON CONFIG REQUIRED)             # cjson
find_package(OpenSSL REQUIRED)                  # OpenSSL::Crypto, OpenSSL::SSL
find_package(CURL REQUIRED)                     # CURL::libcurl
find_package(ZLIB REQUIRED)                     # ZLIB::ZLIB
find_package(SQLite3 REQUIRED)                  # SQLite::SQLite3
find_package(Iconv REQUIRED)                    # Iconv::Iconv (glibc)
pkg_check_modules(MINIZIP REQUIRED IMPORTED_TARGET minizip)      # PkgConfig::MINIZIP
pkg_check_modules(OPENCC REQUIRED IMPORTED_TARGET opencc)        # PkgConfig::OPENCC
pkg_check_modules(QRENCODE REQUIRED IMPORTED_TARGET libqrencode) # PkgConfig::QRENCODE
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)  # PkgConfig::HTTPLIB

# Standalone asio is header-only; this target carries its defines and the thread library.
find_path(ASIO_INCLUDE_DIR asio.hpp REQUIRED)
add_library(pxr9_asio INTERFACE)
target_include_directories(pxr9_asio SYSTEM INTERFACE ${ASIO_INCLUDE_DIR})
# asio decides whether its handler memory comes from std::aligned_alloc by a macro of libstdc++
# (_GLIBCXX_HAVE_ALIGNED_ALLOC) that exists only once a standard header has been included, so a
# file whose first include is an asio header would see another allocator than the rest: memory
# taken with aligned_alloc in one file was handed back with operator delete in another (and the
# other way round) when the io thread recycled it. The choice is fixed here for every file.
target_compile_definitions(pxr9_asio INTERFACE ASIO_STANDALONE ASIO_NO_DEPRECATED ASIO_HAS_STD_ALIGNED_ALLOC=1)
target_link_libraries(pxr9_asio INTERFACE Threads::Threads)

# easylogging++ ships its implementation as a .cc to compile once; it is built here into its own
# static library, which the foundation library links.
find_path(EASYLOGGINGPP_INCLUDE_DIR easylogging++.h REQUIRED)
add_library(pxr9_easylogging STATIC ${EASYLOGGINGPP_INCLUDE_DIR}/easylogging++.cc)
target_include_directories(pxr9_easylogging SYSTEM PUBLIC ${EASYLOGGINGPP_INCLUDE_DIR})
target_compile_definitions(pxr9_easylogging PUBLIC
  ELPP_THREAD_SAFE ELPP_NO_DEFAULT_LOG_FILE ELPP_DISABLE_DEFAULT_CRASH_HANDLING ELPP_NO_CHECK_MACROS)
target_compile_options(pxr9_easylogging PRIVATE -w)
target_link_libraries(pxr9_easylogging PUBLIC Threads::Threads)

# Qt is needed only by the window layer and the folders above it.
find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets Svg PrintSupport Network Test DBus)
# The tests read the text of the PDF files web pages are printed into with Qt PDF.
find_package(Qt6 REQUIRED COMPONENTS Pdf)
# Qt's lower-case keywords (slots, signals, emit) are macros that would rewrite any later use of
# those words, as in a batch of files where a Qt file comes first; Q_EMIT and friends remain.
set_property(TARGET Qt6::Core APPEND PROPERTY INTERFACE_COMPILE_DEFINITIONS QT_NO_KEYWORDS)
