<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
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
        <source>sigrok-cli не закончил работу за %1 с.</source>
        <translation>sigrok-cli did not finish within %1 s.</translation>
    </message>
    <message>
        <source>sigrok-cli завершился с ошибкой: %1</source>
        <translation>sigrok-cli failed: %1</translation>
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
</TS>
