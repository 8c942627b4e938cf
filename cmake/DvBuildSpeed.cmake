# What keeps a build of the whole suite short on a small machine, beside the compiler cache
# (scripts/configure):
#   - the project's libraries are shared (src/CMakeLists.txt), so that each test executable
#     holds its own code only and links in a moment;
#   - a build with debug information keeps line tables only (-g1): backtraces, sanitizer
#     reports and a debugger's stack still name every function, file and line, at a sixth of
#     the size of full debug information and a fifth less compile time (a Debug build keeps
#     full debug information for stepping through locals);
#   - lld links when it is installed, four to five times faster than the default linker;
#   - the Qt and standard headers that most files include are precompiled once per library,
#     and once for the tests;
#   - test code is compiled without optimisation: a test is mostly calls into the libraries,
#     which stay optimised, and optimising it took over a third of its compile.

add_compile_options($<$<CONFIG:RelWithDebInfo>:-g1>)

find_program(DV_LLD ld.lld)
if(DV_LLD)
  add_link_options(-fuse-ld=lld)
endif()

option(DV_PRECOMPILE_HEADERS "Precompile the headers that most files include" ON)

# The headers of the logic libraries: Qt Core, Gui, Sql and Network, never Widgets.
set(DV_LOGIC_HEADERS
  <QString> <QStringList> <QList> <QHash> <QSet> <QVariant> <QVariantMap> <QByteArray>
  <QDate> <QDateTime> <QFile> <QDir> <QFileInfo> <QObject> <QRegularExpression> <QLocale>
  <QSqlQuery> <QSqlRecord> <QSqlError>
  <algorithm> <functional> <memory> <optional>)
# The screens' headers add the widgets most screens use.
set(DV_SCREEN_HEADERS ${DV_LOGIC_HEADERS}
  <QWidget> <QDialog> <QLabel> <QPushButton> <QLineEdit> <QComboBox> <QCheckBox> <QDateEdit>
  <QGroupBox> <QVBoxLayout> <QHBoxLayout> <QGridLayout> <QTableView> <QHeaderView> <QApplication>)

# The compiler takes a precompiled header only where every macro defined when it was made is
# defined alike. The rules below keep the macros of a header's maker and of its users equal.

# dv_precompile_headers(<target> LOGIC|SCREEN): precompiles that layer's headers for <target>,
# which then does without the <target>_EXPORTS macro of a shared library (nothing here reads
# it; the targets that reuse its headers lack it).
function(dv_precompile_headers target layer)
  if(DV_PRECOMPILE_HEADERS)
    target_precompile_headers(${target} PRIVATE ${DV_${layer}_HEADERS})
    set_target_properties(${target} PROPERTIES DEFINE_SYMBOL "")
  endif()
endfunction()

# Every AUTOMOC run goes through cmake/moc_cache.sh.in (see there), so that a build folder made
# afresh takes moc's output for the classes it has seen from the cache instead of running moc
# on each. Without DV_CACHE_MOC (or where the Qt installation names no moc) moc runs directly.
option(DV_CACHE_MOC "Keep moc's output in a cache shared by build folders" ON)
function(dv_cache_moc)
  if(NOT DV_CACHE_MOC OR NOT TARGET Qt6::moc)
    return()
  endif()
  get_target_property(configurations Qt6::moc IMPORTED_CONFIGURATIONS)
  foreach(configuration IN LISTS configurations)
    get_target_property(DV_REAL_MOC Qt6::moc IMPORTED_LOCATION_${configuration})
    if(DV_REAL_MOC)
      break()
    endif()
  endforeach()
  if(NOT DV_REAL_MOC)
    return()
  endif()
  set(wrapper ${PROJECT_BINARY_DIR}/moc_cache.sh)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/moc_cache.sh.in ${wrapper} @ONLY
                 FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
                                  WORLD_EXECUTE)
  foreach(configuration IN LISTS configurations)
    set_target_properties(Qt6::moc PROPERTIES IMPORTED_LOCATION_${configuration} ${wrapper})
  endforeach()
  set_target_properties(Qt6::moc PROPERTIES IMPORTED_LOCATION ${wrapper})
endfunction()

# Qt Test gives every program that links it the macro QT_TESTCASE_SOURCEDIR, the absolute path
# of the program's source folder, which only QFINDTESTDATA reads (unused here). Dropped, it
# neither tells the precompiled headers of two tests apart nor keeps the compiler cache from
# serving a clone in another folder. QT_TESTCASE_BUILDDIR is "." for the same reasons
# (dv_test_code, dv_add_benchmark, the fuzz targets).
function(dv_drop_test_source_dir)
  get_target_property(definitions Qt6::Test INTERFACE_COMPILE_DEFINITIONS)
  list(FILTER definitions EXCLUDE REGEX "^QT_TESTCASE_SOURCEDIR=")
  set_target_properties(Qt6::Test PROPERTIES INTERFACE_COMPILE_DEFINITIONS "${definitions}")
endfunction()

# The targets whose users link widgets, and the library that makes each layer's precompiled
# headers.
set(DV_WIDGET_LIBS dvscreens dvapp crashsupport Qt6::Widgets)
set(DV_LOGIC_LIBRARY dvlogic)
set(DV_SCREEN_LIBRARY dvscreens)

# The layer of a target that links <libs...>: SCREEN when it links widgets, else LOGIC.
function(dv_layer_of out)
  set(layer LOGIC)
  foreach(lib ${ARGN})
    if(lib IN_LIST DV_WIDGET_LIBS)
      set(layer SCREEN)
    endif()
  endforeach()
  set(${out} ${layer} PARENT_SCOPE)
endfunction()

# dv_reuse_precompiled_headers(<target> <linked targets...>): <target> compiles with the
# precompiled headers of the screens library when it links widgets, else with the logic's.
function(dv_reuse_precompiled_headers target)
  if(DV_PRECOMPILE_HEADERS)
    dv_layer_of(layer ${ARGN})
    target_precompile_headers(${target} REUSE_FROM ${DV_${layer}_LIBRARY})
  endif()
endfunction()

# dv_add_test_header_sets(): the precompiled headers of test code, which add Qt Test (and with
# it the whole of Qt Core) to a layer's headers: one set for the tests that link widgets, one
# for the others, each made by a target of its own with the tests' flags and macros.
function(dv_add_test_header_sets)
  if(NOT DV_PRECOMPILE_HEADERS)
    return()
  endif()
  foreach(layer LOGIC SCREEN)
    string(TOLOWER "dv${layer}testheaders" maker)
    add_library(${maker} OBJECT ${PROJECT_SOURCE_DIR}/tests/support/precompiled_headers.cpp)
    target_link_libraries(${maker} PRIVATE dv_common ${DV_${layer}_LIBRARY} Qt6::Test)
    target_compile_options(${maker} PRIVATE -O0)
    set_target_properties(${maker} PROPERTIES QT_TESTCASE_BUILDDIR ".")
    target_precompile_headers(${maker} PRIVATE ${DV_${layer}_HEADERS} <QtTest>)
  endforeach()
endfunction()

# dv_test_code(<target> <linked targets...>): <target> is test code (a test, the tests'
# support, the crash driver): compiled without optimisation, with the tests' precompiled
# headers of its layer.
function(dv_test_code target)
  target_compile_options(${target} PRIVATE -O0)
  set_target_properties(${target} PROPERTIES QT_TESTCASE_BUILDDIR ".")
  if(NOT DV_PRECOMPILE_HEADERS)
    return()
  endif()
  dv_layer_of(layer ${ARGN})
  string(TOLOWER "dv${layer}testheaders" maker)
  target_precompile_headers(${target} REUSE_FROM ${maker})
  # A test includes the code moc writes for it itself, which leaves the file that gathers
  # moc's output empty: loading the headers into it would cost more than it compiles.
  get_target_property(binary_dir ${target} BINARY_DIR)
  set_source_files_properties(${binary_dir}/${target}_autogen/mocs_compilation.cpp
                              PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()
