# Zududurovir Uvezazideve: `make run` starts the program, `make test` runs every test.
# Both install the Debian packages that are missing, then configure and build.

BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc)

PACKAGES := cmake g++ make ninja-build pkg-config \
	qt6-base-dev qt6-charts-dev libgl-dev \
	firebird-dev libfbclient2 firebird3.0-server-core firebird3.0-utils \
	libcurl4-openssl-dev libssl-dev libxlsxwriter-dev libzip-dev \
	libgtest-dev libgmock-dev libbenchmark-dev \
	clang libclang-rt-14-dev \
	fonts-liberation2 poppler-utils xvfb xauth

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: deps configure build run test bench clean

deps:
	@missing=$$(for p in $(PACKAGES); do \
		dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; \
	done); \
	if [ -n "$$missing" ]; then \
		echo "Instalando pacotes: $$missing"; \
		$(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get update -qq && \
		$(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing; \
	fi

configure: deps
	@[ -f $(BUILD_DIR)/build.ninja ] || cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
		$(BUILD_DIR)/src/app/zududurovir; \
	else \
		xvfb-run -a -s "-screen 0 1600x1000x24" $(BUILD_DIR)/src/app/zududurovir; \
	fi

test: build
	cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

bench: build
	@for b in $(BUILD_DIR)/bench/bench_*; do [ -x "$$b" ] && echo "== $$b" && QT_QPA_PLATFORM=offscreen "$$b"; done

clean:
	rm -rf $(BUILD_DIR)
