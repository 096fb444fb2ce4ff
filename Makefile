# Kvadrik: `make run` and `make test` do all the set-up on a fresh Debian machine.

PACKAGES := g++ cmake ninja-build pkg-config make git python3 \
	qt6-base-dev qt6-base-dev-tools libgl-dev libxkbcommon-dev libx11-dev libxss-dev libxcb-screensaver0-dev \
	zlib1g-dev liblzma-dev libjpeg-dev libfontconfig-dev libmpg123-dev \
	libavcodec-dev libavutil-dev libswresample-dev libswscale-dev libspeex-dev qt6-multimedia-dev \
	googletest libgtest-dev libgmock-dev libbenchmark-dev \
	clang libclang-rt-14-dev clang-format clang-tidy \
	libxcb1-dev libxcb-xtest0-dev xvfb xauth xdotool gdb x11-apps x11-utils imagemagick openbox weston qt6-wayland \
	fonts-dejavu-core fonts-liberation fonts-urw-base35 dbus-x11 dbus-daemon dbus-bin qt6-translations-l10n \
	xdg-utils desktop-file-utils shared-mime-info libglib2.0-bin trayer \
	pulseaudio pulseaudio-utils

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)
JOBS ?= $(shell nproc)
BUILD := build
ASAN_BUILD := build-asan
FUZZ_BUILD := build-fuzz
DEB_BUILD := build-deb
# What `make deb` needs beyond the build: dpkg-shlibdeps for the dependencies, lintian.
DEB_PACKAGES := dpkg-dev file lintian
FUZZ_SECONDS ?= 60
export XDG_RUNTIME_DIR ?= /tmp/kvadrik-runtime-$(shell id -u)

.PHONY: all deps install-missing build run test test-unit test-asan fuzz bench deb format lint clean startup-order

all: build

# Installs only what is missing; does nothing when every package is present.
deps:
	@$(MAKE) --no-print-directory install-missing WANT="$(PACKAGES)"

install-missing:
	@missing=$$(for p in $(WANT); do \
		dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q '^install ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
		echo "installing:" $$missing; \
		$(SUDO) apt-get update -qq && \
		DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq --no-install-recommends $$missing; \
	fi

# Warnings are errors in the builds of `make test` and CI.
$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKVADRIK_WERROR=ON

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

# The first run, with no playlist kept yet, starts on the demo movies; later runs come back with
# the playlist of the last run.
run: build
	@mkdir -p -m 700 $(XDG_RUNTIME_DIR)
	@if [ -f $(BUILD)/pl.plw ]; then cd $(BUILD) && ./kvadrik; \
	else pln=$$(tools/demo-playlist.sh $(BUILD)) && cd $(BUILD) && ./kvadrik "$$pln"; fi

test: build
	@mkdir -p -m 700 $(XDG_RUNTIME_DIR)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600

# The unit tests again under AddressSanitizer and UndefinedBehaviorSanitizer (no GUI, no e2e).
test-asan: deps
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKVADRIK_SANITIZE=ON -DKVADRIK_GUI=OFF \
		-DKVADRIK_WERROR=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
		ctest --output-on-failure -j $(JOBS) --timeout 900 -LE e2e

# The libFuzzer targets, each for FUZZ_SECONDS over its seed corpus.
fuzz: deps
	CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKVADRIK_FUZZ=ON -DKVADRIK_GUI=OFF \
		-DKVADRIK_WERROR=ON
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_targets
	FUZZ_SECONDS=$(FUZZ_SECONDS) tests/fuzz/run_fuzzers.sh $(FUZZ_BUILD)

# The Debian package kvadrik_<version>_<arch>.deb in the repository's root, checked by lintian.
# Install it with `apt install ./kvadrik_*.deb`.
deb: deps
	@$(MAKE) --no-print-directory install-missing WANT="$(DEB_PACKAGES)"
	cmake -S . -B $(DEB_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON
	cmake --build $(DEB_BUILD) -j $(JOBS) --target kvadrik kvadrik-swf kvadrik_desktop_files kvadrik_changelog
	rm -f $(DEB_BUILD)/kvadrik_*.deb
	cd $(DEB_BUILD) && cpack -G DEB
	cp $(DEB_BUILD)/kvadrik_*.deb .
	lintian --fail-on error $(DEB_BUILD)/kvadrik_*.deb

# Lists the code the player runs from its start to sitting idle (app/startup.order), which its
# link puts first; run it again after larger changes to what start-up runs.
startup-order: build
	@$(MAKE) --no-print-directory install-missing WANT="valgrind"
	tools/startorder.py $(BUILD)

bench: build
	cd $(BUILD) && for b in bench/bench_*; do [ -x "$$b" ] && "$$b"; done

SOURCE_DIRS := swf platform settings playlist skinfile remote drop interaction skin core frontend app tools tests bench
LINT_JOBS ?= $(JOBS)

format:
	git ls-files $(addsuffix /*.cpp,$(SOURCE_DIRS)) $(addsuffix /*.h,$(SOURCE_DIRS)) | xargs clang-format -i

# The layering (.ci/check-includes), the formatting (.clang-format) and clang-tidy's checks
# (.clang-tidy) over every source file, on the build's compile commands, LINT_JOBS at a time.
lint: build
	.ci/check-includes
	git ls-files $(addsuffix /*.cpp,$(SOURCE_DIRS)) $(addsuffix /*.h,$(SOURCE_DIRS)) | \
		xargs clang-format --dry-run -Werror
	run-clang-tidy -p $(BUILD) -j $(LINT_JOBS) -quiet \
		'^$(CURDIR)/($(subst $(eval) ,|,$(SOURCE_DIRS)))/' > $(BUILD)/lint.log 2>&1 || \
		{ grep -E 'error:|warning:' $(BUILD)/lint.log | sort -u; exit 1; }

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(DEB_BUILD) kvadrik_*.deb
