# make run   installs what is missing, builds, and starts Parlex in the current desktop session
#            (make run OPENAI_API_KEY=… or make run OPENAI_BASE_URL=…: with parlex-backend, the
#            local AI backend, started in front of that OpenAI-compatible service)
# make test  installs what is missing, builds, and runs every test (unit, front end, end to end)
# make package       a Debian package of Parlex and its local AI backend (build/parlex_VERSION_ARCH.deb)
# make install-user  Parlex and its local AI backend for the current user, no root
#                    (scripts/install-user tells what goes where)
# Without VITE_CONVEX_URL (a hosted backend's address), Parlex is built for the local AI backend.
# make bench builds and prints what Parlex costs: start-up, idle CPU and memory, listening CPU
#            against a page that only records, press to first sound, release to text, insertion into
#            a GTK field on X11, on GNOME's Wayland session, on Sway and on KDE's Wayland session
# make fuzz  runs each fuzz target for FUZZ_SECONDS (60) and grows the corpus in tests/fuzz/corpus
# make test-windows  cross-builds the Windows platform (mingw-w64) and runs its tests under Wine

BUILD ?= build
JOBS ?= 2
# The native tests and the fuzz targets under AddressSanitizer and UndefinedBehaviorSanitizer.
SANITIZE_BUILD := $(BUILD)/sanitize
# The Windows platform and the portable core, cross-built with mingw-w64 (no shell).
WINDOWS_BUILD := $(BUILD)/windows
FUZZ_SECONDS ?= 60
# The builds whose native tests test-native runs, in one test session; SANITIZE=1: the sanitizer
# build's, with the replay of the fuzz corpus. Run as root, the tests that depend on the user's
# rights run a second time as an unprivileged user (scripts/test-unprivileged).
NATIVE_TEST_BUILDS ?= $(if $(filter 1,$(SANITIZE)),$(SANITIZE_BUILD),$(BUILD))
# Where parlex-backend, the local AI backend, listens by default, and the address Parlex is built
# for when no hosted backend's address is given.
LOCAL_BACKEND_ADDRESS := 127.0.0.1:3210
LOCAL_BACKEND_URL := http://$(LOCAL_BACKEND_ADDRESS)
ifeq ($(strip $(VITE_CONVEX_URL)),)
override VITE_CONVEX_URL := $(LOCAL_BACKEND_URL)
endif
export VITE_CONVEX_URL
# The end-to-end tests' fake AI backend listens here; a second executable is built pointing at it.
TEST_BACKEND_URL := http://127.0.0.1:47821
# Node.js for the front-end tools: the one scripts/bootstrap installs in build/node when the
# system's is older than 20.19, otherwise the system's.
export PATH := $(CURDIR)/build/node/bin:$(PATH)

.PHONY: all bootstrap web web-test-backend native native-with-test-backend build run test \
	test-native test-web test-functions test-e2e bench sanitized fuzz package install-user uninstall-user clean \
	windows test-windows

all: build

bootstrap:
	@scripts/bootstrap

web: bootstrap
	cd web && npx tsc --noEmit -p . && npx vite build --logLevel warn

web-test-backend: bootstrap
	cd web && VITE_CONVEX_URL=$(TEST_BACKEND_URL) npx vite build --logLevel warn --outDir dist-test-backend

native: web
	cmake -S . -B $(BUILD) -G Ninja -DVITE_CONVEX_URL="$(VITE_CONVEX_URL)" -DPARLEX_TEST_BACKEND_URL= >/dev/null
	cmake --build $(BUILD) -j$(JOBS)

native-with-test-backend: web web-test-backend
	cmake -S . -B $(BUILD) -G Ninja -DVITE_CONVEX_URL="$(VITE_CONVEX_URL)" \
		-DPARLEX_TEST_BACKEND_URL=$(TEST_BACKEND_URL) >/dev/null
	cmake --build $(BUILD) -j$(JOBS)

build: native

# clang, and no front end: the sanitizer build holds the libraries, their tests and the fuzz targets.
sanitized: bootstrap
	cmake -S . -B $(SANITIZE_BUILD) -G Ninja -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 -DPARLEX_SANITIZE=ON \
		-DPARLEX_FUZZ=ON -DPARLEX_EXECUTABLES=OFF >/dev/null
	cmake --build $(SANITIZE_BUILD) -j$(JOBS)

windows: bootstrap
	cmake -S . -B $(WINDOWS_BUILD) -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
		-DPARLEX_PLATFORM=windows >/dev/null
	cmake --build $(WINDOWS_BUILD) -j$(JOBS)

fuzz: sanitized
	scripts/test-session run -- scripts/fuzz $(SANITIZE_BUILD) $(FUZZ_SECONDS)

# With an OpenAI-compatible service named and Parlex built for the local backend, run-parlex starts
# parlex-backend before Parlex and stops it after.
ifneq ($(strip $(OPENAI_API_KEY)$(OPENAI_BASE_URL)),)
ifeq ($(VITE_CONVEX_URL),$(LOCAL_BACKEND_URL))
run: RUN_WITH_BACKEND = --backend $(BUILD)/parlex-backend $(LOCAL_BACKEND_ADDRESS)
endif
endif

run: build
	@scripts/run-parlex $(RUN_WITH_BACKEND) $(BUILD)/parlex

test: native-with-test-backend sanitized windows
	$(MAKE) --no-print-directory test-native NATIVE_TEST_BUILDS="$(BUILD) $(SANITIZE_BUILD)" \
		test-windows test-web test-functions test-e2e

test-native: $(if $(filter 1,$(SANITIZE)),sanitized)
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/unit/native/lsan-suppressions.txt:print_suppressions=0 \
	scripts/test-session run -- bash -c 'status=0; for build; do \
		ctest --test-dir "$$build" --output-on-failure -j1 || status=1; \
		scripts/test-unprivileged "$$build" || status=1; done; exit $$status' - $(NATIVE_TEST_BUILDS)

# The Windows platform's tests under Wine, in a private X session of their own.
test-windows: windows
	scripts/test-session run -- scripts/windows-tests $(WINDOWS_BUILD)

test-web:
	cd web && npx vitest run

# The backend functions of backend/, against a fake OpenAI-compatible service.
test-functions:
	cd backend && npm test

# The window shape tests get a desktop of their own, untouched by the other suites' applications;
# the GNOME Wayland suites run on GNOME's compositor, the Sway suites on Sway (as an unprivileged
# account when run as root), the KDE suites on KWin.
test-e2e:
	scripts/test-session run --size 2880x1680 -- bash -c 'cd tests/e2e && npm run test:windows'
	scripts/test-session run --size 2880x1680 -- bash -c 'cd tests/e2e && npm test'
	scripts/test-session run --wayland gnome --size 1920x1080 -- bash -c 'cd tests/e2e && npm run test:gnome'
	scripts/test-session run --wayland gnome-shortcuts --size 1920x1080 -- bash -c 'cd tests/e2e && npm run test:gnome-shortcuts'
	scripts/test-session run --wayland sway --size 1920x1080 -- bash -c 'cd tests/e2e && npm run test:sway'
	scripts/test-session run --wayland kde --size 1920x1080 -- bash -c 'cd tests/e2e && npm run test:kde'

# Medians over BENCH_RUNS runs with their spread; benchmarks print, they never fail on a slow machine.
BENCH_RUNS ?= 5
bench: native-with-test-backend
	scripts/test-session run --size 2880x1680 -- node scripts/bench/footprint.mjs $(BENCH_RUNS)
	scripts/test-session run --size 2880x1680 -- node scripts/bench/dictation.mjs $(BENCH_RUNS)
	scripts/test-session run -- node scripts/bench/insertion.mjs $(BENCH_RUNS)
	scripts/test-session run --wayland gnome -- node scripts/bench/insertion.mjs $(BENCH_RUNS)
	scripts/test-session run --wayland sway -- node scripts/bench/insertion.mjs $(BENCH_RUNS)
	scripts/test-session run --wayland kde -- node scripts/bench/insertion.mjs $(BENCH_RUNS)

# The package's dependencies are read from the libraries the executables link.
package: build
	cd $(BUILD) && cpack -G DEB

install-user: build
	scripts/install-user $(BUILD)

uninstall-user:
	scripts/install-user --uninstall

clean:
	rm -rf $(BUILD) web/dist web/dist-test-backend
