<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name>PortDialog</name>
    <message>
        <source>свободен</source>
        <translation>free</translation>
    </message>
    <message>
        <source>используется сейчас</source>
        <translation>in use now</translation>
    </message>
    <message>
        <source>недоступен: %1</source>
        <translation>unavailable: %1</translation>
    </message>
    <message>
        <source>Порт</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>Порт, с которым работает программа:</source>
        <translation>The port the program drives:</translation>
    </message>
    <message>
        <source>Отменить</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Симуляция</source>
        <translation>Simulation</translation>
    </message>
    <message>
        <source>Симулированный порт; его показывает и меняет lptsim</source>
        <translation>The simulated port; lptsim shows and changes it</translation>
    </message>
    <message>
        <source>Что сделать: %1</source>
        <translation>To fix it: %1</translation>
    </message>
    <message>
        <source>Порт задан переменной окружения KELVO_LPT_PORT=%1: выбор будет запомнен, но пока она задана, действует она.</source>
        <translation>The port is set by the environment variable KELVO_LPT_PORT=%1: your choice is remembered, but the variable wins while it is set.</translation>
    </message>
</context>
<context>
    <name>ScriptEditor</name>
    <message>
        <source>&amp;Отменить</source>
        <translation>&amp;Undo</translation>
    </message>
    <message>
        <source>&amp;Повторить</source>
        <translation>&amp;Redo</translation>
    </message>
    <message>
        <source>Вы&amp;резать</source>
        <translation>Cu&amp;t</translation>
    </message>
    <message>
        <source>&amp;Копировать</source>
        <translation>&amp;Copy</translation>
    </message>
    <message>
        <source>&amp;Вставить</source>
        <translation>&amp;Paste</translation>
    </message>
    <message>
        <source>&amp;Удалить строку</source>
        <translation>&amp;Delete row</translation>
    </message>
    <message>
        <source>Скрипт</source>
        <translation>Script</translation>
    </message>
    <message>
        <source>Программирование</source>
        <translation>Programming</translation>
    </message>
    <message>
        <source>Номер команды</source>
        <translation>Row number</translation>
    </message>
    <message>
        <source>Команда</source>
        <translation>Command</translation>
    </message>
    <message>
        <source>Параметр 1</source>
        <translation>Parameter 1</translation>
    </message>
    <message>
        <source>Параметр 2</source>
        <translation>Parameter 2</translation>
    </message>
    <message>
        <source>Параметр 3</source>
        <translation>Parameter 3</translation>
    </message>
    <message>
        <source>Параметр 4</source>
        <translation>Parameter 4</translation>
    </message>
    <message>
        <source>Комментарий</source>
        <translation>Comment</translation>
    </message>
    <message>
        <source>Ввести</source>
        <translation>Enter row</translation>
    </message>
    <message>
        <source>Уничтожить</source>
        <translation>Delete row</translation>
    </message>
</context>
<context>
    <name>ScriptTable</name>
    <message>
        <source>№</source>
        <translation>#</translation>
    </message>
    <message>
        <source>Команды</source>
        <translation>Command</translation>
    </message>
    <message>
        <source>Пар.1</source>
        <translation>Par.1</translation>
    </message>
    <message>
        <source>Пар.2</source>
        <translation>Par.2</translation>
    </message>
    <message>
        <source>Пар.3</source>
        <translation>Par.3</translation>
    </message>
    <message>
        <source>Пар.4</source>
        <translation>Par.4</translation>
    </message>
    <message>
        <source>Комментарий</source>
        <translation>Comment</translation>
    </message>
</context>
<context>
    <name>TFormAbout</name>
    <message>
        <source>О программе</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Управление параллельным портом</source>
        <translation>Parallel port control</translation>
    </message>
    <message>
        <source>LPT1 вручную и по скриптам</source>
        <translation>LPT1 by hand and by script</translation>
    </message>
    <message>
        <source>Сайт:</source>
        <translation>Web:</translation>
    </message>
</context>
<context>
    <name>TFormCompare</name>
    <message>
        <source>Если</source>
        <translation>If</translation>
    </message>
    <message>
        <source>Тип сравнения</source>
        <translation>Comparison</translation>
    </message>
    <message>
        <source>Маска</source>
        <translation>Mask</translation>
    </message>
    <message>
        <source>Действие</source>
        <translation>Action</translation>
    </message>
    <message>
        <source>Label</source>
        <translation>Target row</translation>
    </message>
</context>
<context>
    <name>TFormDelay</name>
    <message>
        <source>Задержка</source>
        <translation>Delay</translation>
    </message>
    <message>
        <source>Время</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>мсек</source>
        <translation>ms</translation>
    </message>
</context>
<context>
    <name>TFormGenConf</name>
    <message>
        <source>Установки генерации</source>
        <translation>Square-wave generator</translation>
    </message>
    <message>
        <source>Данные</source>
        <translation>Data</translation>
    </message>
    <message>
        <source>Вкл/Выкл:</source>
        <translation>Toggle:</translation>
    </message>
    <message>
        <source>Время</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>мсек</source>
        <translation>ms</translation>
    </message>
</context>
<context>
    <name>TFormGoto</name>
    <message>
        <source>Переход</source>
        <translation>Go to</translation>
    </message>
    <message>
        <source>Номер метки</source>
        <translation>Target row</translation>
    </message>
</context>
<context>
    <name>TFormLoop</name>
    <message>
        <source>Цикл</source>
        <translation>Loop</translation>
    </message>
    <message>
        <source>Количество циклов</source>
        <translation>Number of passes</translation>
    </message>
</context>
<context>
    <name>TFormOnlySetData</name>
    <message>
        <source>Задать значения (0 - 255)</source>
        <translation>Value to set (0 - 255)</translation>
    </message>
    <message>
        <source>Шина данных</source>
        <translation>Data bus</translation>
    </message>
</context>
<context>
    <name>TFormSetControl</name>
    <message>
        <source>Установка управляющих сигналов</source>
        <translation>Control lines</translation>
    </message>
    <message>
        <source>Выходы</source>
        <translation>Outputs</translation>
    </message>
</context>
<context>
    <name>TFormSetData</name>
    <message>
        <source>Значения шины данных (0 - 255)</source>
        <translation>Data bus value (0 - 255)</translation>
    </message>
    <message>
        <source>Шины данных и управления</source>
        <translation>Send data</translation>
    </message>
    <message>
        <source>Управляющие сигналы</source>
        <translation>Control lines</translation>
    </message>
</context>
<context>
    <name>TFormStatus</name>
    <message>
        <source>Входные сигналы</source>
        <translation>Input monitor</translation>
    </message>
    <message>
        <source>Сигналы для мониторинга</source>
        <translation>Lines to monitor</translation>
    </message>
    <message>
        <source>Время мониторинга</source>
        <translation>Polling period</translation>
    </message>
    <message>
        <source>мсек</source>
        <translation>ms</translation>
    </message>
</context>
<context>
    <name>WindowTexts</name>
    <message>
        <source>Справка доступна, при запуске программы по ОС, начиная с Win98</source>
        <translation>Help is available when the program runs on Windows 98 or later</translation>
    </message>
    <message>
        <source>Настроить</source>
        <translation>Configure</translation>
    </message>
    <message>
        <source>&amp;Файл</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>&amp;Создать</source>
        <translation>&amp;New</translation>
    </message>
    <message>
        <source>&amp;Открыть</source>
        <translation>&amp;Open</translation>
    </message>
    <message>
        <source>Со&amp;хранить</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>В&amp;ыход</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>&amp;Правка</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>&amp;Режим</source>
        <translation>&amp;Mode</translation>
    </message>
    <message>
        <source>&amp;Программирования</source>
        <translation>&amp;Programming</translation>
    </message>
    <message>
        <source>&amp;Ручной</source>
        <translation>&amp;Manual</translation>
    </message>
    <message>
        <source>П&amp;орт…</source>
        <translation>P&amp;ort…</translation>
    </message>
    <message>
        <source>&amp;Временная диаграмма</source>
        <translation>&amp;Timing diagram</translation>
    </message>
    <message>
        <source>&amp;Вид</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>&amp;Справка</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>&amp;О программе</source>
        <translation>&amp;About</translation>
    </message>
    <message>
        <source>&amp;Действия</source>
        <translation>&amp;Actions</translation>
    </message>
    <message>
        <source>&amp;Пуск</source>
        <translation>&amp;Run</translation>
    </message>
    <message>
        <source>&amp;Стоп</source>
        <translation>&amp;Stop</translation>
    </message>
    <message>
        <source>&amp;Выполнить шаг</source>
        <translation>S&amp;tep</translation>
    </message>
    <message>
        <source>Создать</source>
        <translation>New</translation>
    </message>
    <message>
        <source>Открыть</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Сохранить</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Режим программирования</source>
        <translation>Programming mode</translation>
    </message>
    <message>
        <source>Ручной режим</source>
        <translation>Manual mode</translation>
    </message>
    <message>
        <source>Старт</source>
        <translation>Run</translation>
    </message>
    <message>
        <source>Стоп</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Выполнить текущий шаг</source>
        <translation>Step</translation>
    </message>
    <message>
        <source>Данные</source>
        <translation>Data</translation>
    </message>
    <message>
        <source>Установить данные</source>
        <translation>Set data</translation>
    </message>
    <message>
        <source>Отправить данные</source>
        <translation>Send data</translation>
    </message>
    <message>
        <source>Частота</source>
        <translation>Square-wave generator</translation>
    </message>
    <message>
        <source>Управл.</source>
        <translation>Control</translation>
    </message>
    <message>
        <source>Установить управляющие сигналы</source>
        <translation>Set control lines</translation>
    </message>
    <message>
        <source>Входы</source>
        <translation>Inputs</translation>
    </message>
    <message>
        <source>Считать входы</source>
        <translation>Input monitor</translation>
    </message>
    <message>
        <source>Считывать входы</source>
        <translation>Read inputs</translation>
    </message>
    <message>
        <source>Команды</source>
        <translation>Commands</translation>
    </message>
    <message>
        <source>Задержка</source>
        <translation>Delay</translation>
    </message>
    <message>
        <source>Переход</source>
        <translation>Go to</translation>
    </message>
    <message>
        <source>Если</source>
        <translation>If</translation>
    </message>
    <message>
        <source>Цикл</source>
        <translation>Loop</translation>
    </message>
    <message>
        <source>Предпросмотр</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>Ручной</source>
        <translation>Manual</translation>
    </message>
    <message>
        <source>Схема</source>
        <translation>Circuit</translation>
    </message>
    <message>
        <source>Загрузить схему</source>
        <translation>Load circuit picture</translation>
    </message>
    <message>
        <source>Очистить</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>Ошибка</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Продолжить работу с симулированным портом?</source>
        <translation>Go on with the simulated port?</translation>
    </message>
    <message>
        <source>Порт сменится при следующем запуске программы: сейчас выполняется скрипт.</source>
        <translation>The port changes the next time the program starts: a script is running now.</translation>
    </message>
    <message>
        <source>Этот порт получить не удалось; программа работает с прежним.</source>
        <translation>This port could not be opened; the program goes on with the one it had.</translation>
    </message>
    <message>
        <source>симуляция</source>
        <translation>simulated</translation>
    </message>
    <message>
        <source>Симулированный порт (KELVO_LPT_PORT=sim), файл состояния: %1; его показывает и меняет lptsim</source>
        <translation>Simulated port (KELVO_LPT_PORT=sim), state file: %1; lptsim shows and changes it</translation>
    </message>
    <message>
        <source>Реальный порт %1 через libieee1284, базовый адрес %2</source>
        <translation>Real port %1 through libieee1284, base address %2</translation>
    </message>
    <message>
        <source>первая найденная</source>
        <translation>the first one found</translation>
    </message>
    <message>
        <source>Плата FTDI через libftdi1: %1</source>
        <translation>FTDI board through libftdi1: %1</translation>
    </message>
    <message>
        <source>неизвестен</source>
        <translation>unknown</translation>
    </message>
    <message>
        <source>Библиотека драйвера не называет свой порт</source>
        <translation>The driver library does not name its port</translation>
    </message>
    <message>
        <source>Порт: %1</source>
        <translation>Port: %1</translation>
    </message>
    <message>
        <source>Сокет управления выключен</source>
        <translation>Control socket off</translation>
    </message>
    <message>
        <source>Сокет управления: %1</source>
        <translation>Control socket: %1</translation>
    </message>
    <message>
        <source>%1 — предупреждение драйвера</source>
        <translation>%1 — driver warning</translation>
    </message>
    <message>
        <source>Драйвер сообщил:
%1%2</source>
        <translation>The driver said:
%1%2</translation>
    </message>
    <message>
        <source>Lpt-files (*.par)|*.par</source>
        <translation>LPT scripts (*.par)|*.par</translation>
    </message>
    <message>
        <source>Lpt - Files (*.par)|*.par</source>
        <translation>LPT scripts (*.par)|*.par</translation>
    </message>
    <message>
        <source>Генератор</source>
        <translation>Generator</translation>
    </message>
    <message>
        <source>Мониторинг</source>
        <translation>Input monitor</translation>
    </message>
    <message>
        <source>Файл изменён другой программой. Перезаписать?</source>
        <translation>The file was changed by another program. Overwrite?</translation>
    </message>
    <message>
        <source>Сохранить изменения?</source>
        <translation>Save changes?</translation>
    </message>
    <message>
        <source>Режим: Ручной</source>
        <translation>Mode: Manual</translation>
    </message>
    <message>
        <source>Режим: Программирование</source>
        <translation>Mode: Programming</translation>
    </message>
    <message>
        <source>Статус: Останов</source>
        <translation>Status: Stopped</translation>
    </message>
    <message>
        <source>Статус: Выполнение</source>
        <translation>Status: Running</translation>
    </message>
</context>
<context>
    <name>diagram::DecodeDialog</name>
    <message>
        <source>Декодировать</source>
        <translation>Decode</translation>
    </message>
    <message>
        <source>Декодер:</source>
        <translation>Decoder:</translation>
    </message>
    <message>
        <source> бод</source>
        <translation> baud</translation>
    </message>
    <message>
        <source>Скорость:</source>
        <translation>Baud rate:</translation>
    </message>
</context>
<context>
    <name>diagram::Decoder</name>
    <message>
        <source>Канал %1 декодера %2 не назначен ни на одну линию.</source>
        <translation>Channel %1 of decoder %2 is not assigned to any line.</translation>
    </message>
    <message>
        <source>Выбранная часть записи пуста.</source>
        <translation>The selected part of the recording is empty.</translation>
    </message>
</context>
<context>
    <name>diagram::DiagramWindow</name>
    <message>
        <source>Временная диаграмма</source>
        <translation>Timing diagram</translation>
    </message>
    <message>
        <source>Следить</source>
        <translation>Follow</translation>
    </message>
    <message>
        <source>Показывать новейшие события</source>
        <translation>Keep the newest events in view</translation>
    </message>
    <message>
        <source>Вписать</source>
        <translation>Fit</translation>
    </message>
    <message>
        <source>Показать всю запись</source>
        <translation>Show the whole recording</translation>
    </message>
    <message>
        <source>Очистить</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>Пауза записи</source>
        <translation>Pause recording</translation>
    </message>
    <message>
        <source>Опрос входов</source>
        <translation>Poll inputs</translation>
    </message>
    <message>
        <source>Время от запуска программы</source>
        <translation>Time since program start</translation>
    </message>
    <message>
        <source>Время от начала прогона</source>
        <translation>Time since run start</translation>
    </message>
    <message>
        <source>Откуда отсчитываются время на шкале и в метках; до первого прогона — от запуска</source>
        <translation>Where the times on the ruler and at the markers count from; before the first run, from program start</translation>
    </message>
    <message>
        <source>Триггер…</source>
        <translation>Trigger…</translation>
    </message>
    <message>
        <source>Предыдущее</source>
        <translation>Previous</translation>
    </message>
    <message>
        <source>Предыдущее событие триггера (Shift+F3)</source>
        <translation>Previous trigger event (Shift+F3)</translation>
    </message>
    <message>
        <source>Следующее событие</source>
        <translation>Next event</translation>
    </message>
    <message>
        <source>Следующее событие триггера (F3)</source>
        <translation>Next trigger event (F3)</translation>
    </message>
    <message>
        <source>Декодировать…</source>
        <translation>Decode…</translation>
    </message>
    <message>
        <source>Декодер sigrok-cli: spi, i2c, uart, parallel</source>
        <translation>sigrok-cli decoder: spi, i2c, uart, parallel</translation>
    </message>
    <message>
        <source>Экспорт…</source>
        <translation>Export…</translation>
    </message>
    <message>
        <source>Для декодирования нужна программа sigrok-cli (пакет %1).</source>
        <translation>Decoding needs sigrok-cli (package %1).</translation>
    </message>
    <message>
        <source>Декодирование…</source>
        <translation>Decoding…</translation>
    </message>
    <message>
        <source>Декодирование не удалось: %1</source>
        <translation>Decoding failed: %1</translation>
    </message>
    <message>
        <source>VCD (*.vcd)|*.vcd</source>
        <translation>VCD (*.vcd)|*.vcd</translation>
    </message>
    <message>
        <source>Сеанс sigrok (*.sr)|*.sr</source>
        <translation>sigrok session (*.sr)|*.sr</translation>
    </message>
    <message>
        <source>CSV (*.csv)|*.csv</source>
        <translation>CSV (*.csv)|*.csv</translation>
    </message>
    <message>
        <source>Не удалось записать %1: %2</source>
        <translation>Could not write %1: %2</translation>
    </message>
    <message>
        <source>Декодирование идёт %1</source>
        <translation>Decoding for %1</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Прервать декодирование</source>
        <translation>Stop decoding</translation>
    </message>
</context>
<context>
    <name>diagram::DialogParts</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Отменить</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Что:</source>
        <translation>Range:</translation>
    </message>
    <message>
        <source>Видимая часть</source>
        <translation>Visible part</translation>
    </message>
    <message>
        <source>Между метками A и B</source>
        <translation>Between markers A and B</translation>
    </message>
    <message>
        <source>Сначала поставьте метки A и B</source>
        <translation>Set markers A and B first</translation>
    </message>
</context>
<context>
    <name>diagram::ExportDialog</name>
    <message>
        <source>%1 ГБ</source>
        <translation>%1 GB</translation>
    </message>
    <message>
        <source>%1 МБ</source>
        <translation>%1 MB</translation>
    </message>
    <message>
        <source>Экспорт</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>Вся запись</source>
        <translation>Whole recording</translation>
    </message>
    <message>
        <source>VCD (*.vcd)</source>
        <translation>VCD (*.vcd)</translation>
    </message>
    <message>
        <source>Сеанс sigrok (*.sr)</source>
        <translation>sigrok session (*.sr)</translation>
    </message>
    <message>
        <source>CSV (*.csv)</source>
        <translation>CSV (*.csv)</translation>
    </message>
    <message>
        <source>Формат:</source>
        <translation>Format:</translation>
    </message>
    <message>
        <source>Шаг времени:</source>
        <translation>Time step:</translation>
    </message>
    <message>
        <source>Нужна программа sigrok-cli (пакет %1)</source>
        <translation>Needs sigrok-cli (package %1)</translation>
    </message>
    <message>
        <source>В выбранной части ничего не записано</source>
        <translation>Nothing was recorded in the selected part</translation>
    </message>
    <message>
        <source>Событий: %1 (изменений линий: %2), длительность: %3.</source>
        <translation>Events: %1 (line changes: %2), length: %3.</translation>
    </message>
    <message>
        <source>%1 Просмотрщику, который разворачивает файл в отсчёты, понадобится около %2.</source>
        <translation>%1 A viewer that expands the file into samples will need about %2.</translation>
    </message>
    <message>
        <source>%1
Внимание: больше 1 ГБ — выберите более крупный шаг или меньшую часть записи.</source>
        <translation>%1
Warning: more than 1 GB — choose a coarser time step or a smaller part of the recording.</translation>
    </message>
</context>
<context>
    <name>diagram::Readout</name>
    <message>
        <source>идёт</source>
        <translation>ongoing</translation>
    </message>
    <message>
        <source>Импульс %1: %2</source>
        <translation>Pulse %1: %2</translation>
    </message>
    <message>
        <source>Импульс %1: %2, период %3 (%4)</source>
        <translation>Pulse %1: %2, period %3 (%4)</translation>
    </message>
    <message>
        <source>%1: фронтов %2, высокий %3, низкий %4, заполнение %5</source>
        <translation>%1: rising edges %2, high %3, low %4, duty cycle %5</translation>
    </message>
    <message>
        <source>%1 %</source>
        <translation>%1%</translation>
    </message>
    <message>
        <source>Курсор: %1</source>
        <translation>Cursor: %1</translation>
    </message>
    <message>
        <source>Щелчок ставит метку A, правый щелчок — метку B</source>
        <translation>Click sets marker A, right-click sets marker B</translation>
    </message>
</context>
<context>
    <name>diagram::Sigrok</name>
    <message>
        <source>Программа sigrok-cli не установлена (пакет %1).</source>
        <translation>sigrok-cli is not installed (package %1).</translation>
    </message>
    <message>
        <source>sigrok-cli не запустился: %1</source>
        <translation>sigrok-cli did not start: %1</translation>
    </message>
    <message>
        <source>sigrok-cli завершился с ошибкой: %1</source>
        <translation>sigrok-cli failed: %1</translation>
    </message>
    <message>
        <source>sigrok-cli не закончил работу за %1.</source>
        <translation>sigrok-cli did not finish within %1.</translation>
    </message>
</context>
<context>
    <name>diagram::TimeFormat</name>
    <message>
        <source>мс</source>
        <translation>ms</translation>
    </message>
    <message>
        <source>нс</source>
        <translation>ns</translation>
    </message>
    <message>
        <source>мкс</source>
        <translation>µs</translation>
    </message>
    <message>
        <source>с</source>
        <translation>s</translation>
    </message>
    <message>
        <source>МГц</source>
        <translation>MHz</translation>
    </message>
    <message>
        <source>кГц</source>
        <translation>kHz</translation>
    </message>
    <message>
        <source>Гц</source>
        <translation>Hz</translation>
    </message>
</context>
<context>
    <name>diagram::TriggerDialog</name>
    <message>
        <source>Триггер</source>
        <translation>Trigger</translation>
    </message>
    <message>
        <source>Фронт (0 → 1)</source>
        <translation>Rising edge (0 → 1)</translation>
    </message>
    <message>
        <source>Спад (1 → 0)</source>
        <translation>Falling edge (1 → 0)</translation>
    </message>
    <message>
        <source>Любой перепад</source>
        <translation>Any edge</translation>
    </message>
    <message>
        <source>Импульс короче</source>
        <translation>Pulse shorter than</translation>
    </message>
    <message>
        <source>Импульс длиннее</source>
        <translation>Pulse longer than</translation>
    </message>
    <message>
        <source>Байт данных равен</source>
        <translation>Data byte equals</translation>
    </message>
    <message>
        <source>однократно</source>
        <translation>single</translation>
    </message>
    <message>
        <source>обычный</source>
        <translation>normal</translation>
    </message>
    <message>
        <source> %</source>
        <translation>%</translation>
    </message>
    <message>
        <source>Условие:</source>
        <translation>Condition:</translation>
    </message>
    <message>
        <source>Линия:</source>
        <translation>Line:</translation>
    </message>
    <message>
        <source>Длительность:</source>
        <translation>Pulse width:</translation>
    </message>
    <message>
        <source>Значение (hex):</source>
        <translation>Value (hex):</translation>
    </message>
    <message>
        <source>Маска (hex):</source>
        <translation>Mask (hex):</translation>
    </message>
    <message>
        <source>Режим:</source>
        <translation>Mode:</translation>
    </message>
    <message>
        <source>До события:</source>
        <translation>Pre-trigger:</translation>
    </message>
    <message>
        <source>Выключить</source>
        <translation>Turn off</translation>
    </message>
    <message>
        <source>Длительность импульса 0 мс: задайте хотя бы 1 мс.</source>
        <translation>Pulse width is 0 ms: set at least 1 ms.</translation>
    </message>
    <message>
        <source>Маска 00 не выбирает ни одной линии данных: такое условие выполнялось бы всегда.</source>
        <translation>Mask 00 selects no data line: the condition would always hold.</translation>
    </message>
</context>
<context>
    <name>exec::RowError</name>
    <message>
        <source>%1: Error</source>
        <translation>%1: Error</translation>
    </message>
    <message>
        <source>Строка %1, Пар.%2: «%3» — не число</source>
        <translation>Row %1, Par.%2: “%3” is not a number</translation>
    </message>
</context>
<context>
    <name>files::DiskFile</name>
    <message>
        <source>Cannot open file %1</source>
        <translation>Cannot open file %1</translation>
    </message>
</context>
<context>
    <name>files::Picture</name>
    <message>
        <source>Cannot open file %1</source>
        <translation>Cannot open file %1</translation>
    </message>
    <message>
        <source>Cannot open file %1. It is not a regular file.</source>
        <translation>Cannot open file %1. It is not a regular file.</translation>
    </message>
    <message>
        <source>Картинка %1 слишком велика: %2 x %3 точек. Загружаются картинки не больше %4 x %4 точек и %5 МБ в памяти.</source>
        <translation>The picture %1 is too large: %2 x %3 pixels. Pictures of up to %4 x %4 pixels and %5 MB in memory can be loaded.</translation>
    </message>
    <message>
        <source>Invalid PNG image %1: %2</source>
        <translation>Invalid PNG image %1: %2</translation>
    </message>
    <message>
        <source>Некорректный формат файла с картинкой.</source>
        <translation>The picture file has an invalid format.</translation>
    </message>
</context>
<context>
    <name>files::ScriptFile</name>
    <message>
        <source>%1 и другие</source>
        <translation>%1 and others</translation>
    </message>
    <message>
        <source>В скрипте %1 раздел %2 встречается несколько раз. Строки пронумерованы по порядку разделов в файле; при сохранении каждая строка будет записана в свой раздел один раз.</source>
        <translation>In the script %1 the section %2 occurs more than once. The rows are numbered in the order of the sections in the file; on saving, each row is written once, to its own section.</translation>
    </message>
    <message>
        <source>В скрипте %1 разделы %2 встречаются несколько раз. Строки пронумерованы по порядку разделов в файле; при сохранении каждая строка будет записана в свой раздел один раз.</source>
        <translation>In the script %1 the sections %2 occur more than once. The rows are numbered in the order of the sections in the file; on saving, each row is written once, to its own section.</translation>
    </message>
    <message>
        <source>Cannot open file %1: %2</source>
        <translation>Cannot open file %1: %2</translation>
    </message>
    <message>
        <source>Не удалось открыть скрипт %1: файл не найден.</source>
        <translation>Cannot open the script %1: the file was not found.</translation>
    </message>
    <message>
        <source>Не удалось открыть скрипт %1: в файле нет ни одного раздела.</source>
        <translation>Cannot open the script %1: the file has no sections.</translation>
    </message>
    <message>
        <source>Не удалось открыть скрипт %1: не хватает памяти.</source>
        <translation>Cannot open the script %1: out of memory.</translation>
    </message>
    <message>
        <source>Unable to write to %1</source>
        <translation>Unable to write to %1</translation>
    </message>
    <message>
        <source>Unable to write to %1: %2</source>
        <translation>Unable to write to %1: %2</translation>
    </message>
</context>
<context>
    <name>platform::Convert</name>
    <message>
        <source>&apos;%1&apos; is not a valid integer value</source>
        <translation>&apos;%1&apos; is not a valid integer value</translation>
    </message>
</context>
<context>
    <name>platform::Form</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Отменить</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>platform::NameOnlyIconProvider</name>
    <message>
        <source>Папка</source>
        <translation>Folder</translation>
    </message>
    <message>
        <source>Неизвестно</source>
        <translation>Unknown</translation>
    </message>
</context>
<context>
    <name>platform::QtMessageBoxes</name>
    <message>
        <source>Да</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Нет</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>port::DriverLoad</name>
    <message>
        <source>Error for output/input function(s). This program will be terminated.</source>
        <translation>Error for output/input function(s). This program will be terminated.</translation>
    </message>
    <message>
        <source>Cannot load input32.dll. This program will be terminated.</source>
        <translation>Cannot load input32.dll. This program will be terminated.</translation>
    </message>
</context>
<context>
    <name>port::PortLines</name>
    <message>
        <source>0 bit</source>
        <translation>Bit 0</translation>
    </message>
    <message>
        <source>1 bit</source>
        <translation>Bit 1</translation>
    </message>
    <message>
        <source>2 bit</source>
        <translation>Bit 2</translation>
    </message>
    <message>
        <source>3 bit</source>
        <translation>Bit 3</translation>
    </message>
    <message>
        <source>4 bit</source>
        <translation>Bit 4</translation>
    </message>
    <message>
        <source>5 bit</source>
        <translation>Bit 5</translation>
    </message>
    <message>
        <source>6 bit</source>
        <translation>Bit 6</translation>
    </message>
    <message>
        <source>7 bit</source>
        <translation>Bit 7</translation>
    </message>
    <message>
        <source>-STROBE</source>
        <translation>-STROBE</translation>
    </message>
    <message>
        <source>-AUTO FD</source>
        <translation>-AUTO FD</translation>
    </message>
    <message>
        <source>-INIT</source>
        <translation>-INIT</translation>
    </message>
    <message>
        <source>-SLCTN IN</source>
        <translation>-SLCTN IN</translation>
    </message>
    <message>
        <source>-ERROR</source>
        <translation>-ERROR</translation>
    </message>
    <message>
        <source>SLCT</source>
        <translation>SLCT</translation>
    </message>
    <message>
        <source>PE</source>
        <translation>PE</translation>
    </message>
    <message>
        <source>-ACK</source>
        <translation>-ACK</translation>
    </message>
    <message>
        <source>BUSY</source>
        <translation>BUSY</translation>
    </message>
</context>
<context>
    <name>script::CommandReference</name>
    <message>
        <source>SET_DATA - установить данные на шине:</source>
        <translation>SET_DATA - put data on the bus:</translation>
    </message>
    <message>
        <source>Пар.1 - значение в десятичном формате</source>
        <translation>Par.1 - the value in decimal</translation>
    </message>
    <message>
        <source>SEND_DATA - установить и отправить данные:</source>
        <translation>SEND_DATA - put data on the bus and send it:</translation>
    </message>
    <message>
        <source>Пар.1 - значение в десятичной форме </source>
        <translation>Par.1 - the value in decimal</translation>
    </message>
    <message>
        <source>Пар.2 - начальное состояние управляющих сигналов</source>
        <translation>Par.2 - the control lines before the send pulse</translation>
    </message>
    <message>
        <source>Пар.3 - конечное состояние управляющих сигналов</source>
        <translation>Par.3 - the control lines after the send pulse</translation>
    </message>
    <message>
        <source>TRIGGER - постоянно генерировать данные:</source>
        <translation>TRIGGER - generate data continuously:</translation>
    </message>
    <message>
        <source>Пар.1 - время в мс для 1</source>
        <translation>Par.1 - time of the 1 phase in ms</translation>
    </message>
    <message>
        <source>Пар.2 - время в мс для 0</source>
        <translation>Par.2 - time of the 0 phase in ms</translation>
    </message>
    <message>
        <source>Пар.3 - значение в десятичной форме</source>
        <translation>Par.3 - the value in decimal</translation>
    </message>
    <message>
        <source>Пар.4 - значение в десятичной форме</source>
        <translation>Par.4 - the value in decimal</translation>
    </message>
    <message>
        <source>SET_CNTRL - установить состояние шины управление:</source>
        <translation>SET_CNTRL - set the control lines:</translation>
    </message>
    <message>
        <source>Пар.1 - значение в десятичной форме</source>
        <translation>Par.1 - the value in decimal</translation>
    </message>
    <message>
        <source>GET_STAT - получить состояние входов:</source>
        <translation>GET_STAT - read the status lines:</translation>
    </message>
    <message>
        <source>Пар.1 - содержит состояние входов</source>
        <translation>Par.1 - holds the status lines</translation>
    </message>
    <message>
        <source>MONITOR - постоянно опрашивать входа по маске:</source>
        <translation>MONITOR - poll the status lines against a mask:</translation>
    </message>
    <message>
        <source>Пар.2 - время через которое производится мониторинг</source>
        <translation>Par.2 - the polling period</translation>
    </message>
    <message>
        <source>Пар.3 - маска: определяет какие входы будут отслеживаться</source>
        <translation>Par.3 - mask: which status lines are watched</translation>
    </message>
    <message>
        <source>Пар.4 - определяет действие при совпадении состояния входов с маской</source>
        <translation>Par.4 - what happens when the status lines match the mask</translation>
    </message>
    <message>
        <source>WAIT - задержка выполнения программы:</source>
        <translation>WAIT - pause the script:</translation>
    </message>
    <message>
        <source>Пар.1 - время задержки в мс</source>
        <translation>Par.1 - the delay in ms</translation>
    </message>
    <message>
        <source>GOTO - безусловный переход:</source>
        <translation>GOTO - jump:</translation>
    </message>
    <message>
        <source>Пар.1 - номер строки на которую происходит переход</source>
        <translation>Par.1 - the number of the row to jump to</translation>
    </message>
    <message>
        <source>IF - условный переход:</source>
        <translation>IF - conditional jump:</translation>
    </message>
    <message>
        <source>Пар.1 - состояние входов</source>
        <translation>Par.1 - the status lines</translation>
    </message>
    <message>
        <source>Пар.2 - условие</source>
        <translation>Par.2 - the condition</translation>
    </message>
    <message>
        <source>DO ... NEXT - цикл:</source>
        <translation>DO ... NEXT - loop:</translation>
    </message>
    <message>
        <source>Пар.1 - количество циклов</source>
        <translation>Par.1 - the number of passes</translation>
    </message>
</context>
<context>
    <name>script::NewRows</name>
    <message>
        <source>Стоп мониторинг</source>
        <translation>Stop monitoring</translation>
    </message>
    <message>
        <source>Старт мониторинг</source>
        <translation>Start monitoring</translation>
    </message>
</context>
<context>
    <name>script::RowText</name>
    <message>
        <source>Cannot create a temporary folder: %1</source>
        <translation>Cannot create a temporary folder: %1</translation>
    </message>
    <message>
        <source>Cannot open file %1: %2</source>
        <translation>Cannot open file %1: %2</translation>
    </message>
</context>
</TS>
